// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Bandwidth.h"
#include "ReadingInterval.h"

#include <QString>

#include <optional>

// The "Info" lines that carry how sure a figure is.
namespace Vantrel {

// A frequency rounded to whole hertz in the "#,##0" pattern: Latin digits in
// groups of three, split by the locale's group separator, whatever the
// locale's own digits and grouping. Every frequency caption uses it.
QString GroupedHz(double hz);

// "Min SWR 1.21 (1.20–1.22) at 7,100,000Hz": the interval is rounded outwards
// to two decimals, so that it still holds every SWR the reading allows.
QString MinSWRLine(double freq, double swr, TInterval swrInterval);

// "SWR 2: 7,012,300 – 7,331,100Hz, 318,800Hz wide". An edge at the sweep's
// end makes the width a lower bound ("over ...") and says which edge lies
// outside; "SWR 1.5: not reached" when there is no bandwidth.
QString BandwidthLine(double level, const std::optional<TBandwidth> &band);

} // namespace Vantrel
