// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwrHistory.h"

#include <algorithm>
#include <cmath>

namespace Vantrel {

// Maps an SWR to 0..1 across SWR 1..kSwrScaleTop, with NaN at the top, and keeps readings trimmed
// to the last kSwrHistoryMs.
double SwrScaleFraction(double swr)
{
    if (std::isnan(swr))
        return 1;
    return std::clamp((swr - 1) / (kSwrScaleTop - 1), 0.0, 1.0);
}

void TSwrHistory::Add(qint64 ms, double swr)
{
    FPoints.push_back({ms, swr});
    // This cannot empty the deque: the point just added has Ms equal to ms, which is never below
    // ms - kSwrHistoryMs.
    while (FPoints.front().Ms < ms - kSwrHistoryMs)
        FPoints.pop_front();
}

} // namespace Vantrel
