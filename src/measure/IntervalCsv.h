// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The columns that "Save data" adds after its own: how sure each point is.
namespace Vantrel {

inline constexpr const char *kIntervalCsvColumns =
    "swr_low,swr_high,r_low_ohm,r_high_ohm,x_abs_low_ohm,x_abs_high_ohm";

// One point's cells in that order, from the plain reading val0 and, when the
// point has one, the reading with the series resistor val1: 6 significant
// digits with a '.' point whatever the locale. R and |X| are empty without
// val1 or where they are out of range (see RXInterval).
std::array<QString, 6> IntervalCsvCells(const TCalibrationData &cb, qint32 freq, qint32 val0,
                                        std::optional<qint32> val1);

} // namespace Vantrel
