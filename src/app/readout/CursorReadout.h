// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"

#include <QPoint>
#include <QString>

class TGraphM;

namespace Vantrel {

// The readout over the graph for the cursor at pos: during a measuring drag
// the difference between its ends, else the point under the cursor, with the
// right axis's value when rightShown (R or X curves are on the graph).
QString CursorReadout(TGraphM &graph, QPoint pos, TDispMode mode, bool rightShown);

} // namespace Vantrel
