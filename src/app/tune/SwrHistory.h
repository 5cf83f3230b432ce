// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <deque>

namespace Vantrel {

inline constexpr double kSwrScaleTop = 3;      // the bar and the chart show SWR 1 .. 3
inline constexpr qint64 kSwrHistoryMs = 60000; // the strip chart's span

// Where an SWR sits on the bar and the chart's scale: 0 at SWR 1, 1 at
// kSwrScaleTop and above.
double SwrScaleFraction(double swr);

// The SWRs of the last kSwrHistoryMs, for the strip chart.
class TSwrHistory
{
public:
    struct TPoint
    {
        qint64 Ms = 0; // on the caller's clock
        double Swr = 1;
    };

    // Adds a reading and forgets those more than kSwrHistoryMs older than it.
    void Add(qint64 ms, double swr);
    const std::deque<TPoint> &Points() const { return FPoints; }

private:
    std::deque<TPoint> FPoints;
};

} // namespace Vantrel
