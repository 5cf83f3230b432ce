// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingBands.h"

#include <algorithm>

namespace Vantrel {

TPointBand PointBand(const TCalibrationData &cb, const TRawPoint &point, TDispMode mode)
{
    const TInterval rl = ReadingInterval(cb, point.Freq, point.Raw).RL;
    // Every display quantity is monotonic in the return loss.
    const double a = DisplayValue(mode, rl.Low);
    const double b = DisplayValue(mode, rl.High);
    TPointBand band{point.Freq, {std::min(a, b), std::max(a, b)}, std::nullopt};
    if (point.RawSeries)
        band.RX = RXInterval(rl, ReadingInterval(cb, point.Freq, *point.RawSeries).RL);
    return band;
}

const std::vector<TPointBand> &TPointBandCache::Update(const TCalibrationData &cb, std::span<const TRawPoint> points,
                                                       TDispMode mode)
{
    // A new calibration or display mode changes every band, so both caches are emptied and every
    // point is computed again.
    if (!(cb == FCb) || mode != FMode) {
        FCb = cb;
        FMode = mode;
        FPoints.clear();
        FBands.clear();
    }
    // If the track lost points, the cache shrinks with it. Only indices below kept can reuse a
    // stored band.
    const size_t kept = std::min(FPoints.size(), points.size());
    FPoints.resize(kept);
    FBands.resize(kept);
    for (size_t i = 0; i < points.size(); ++i) {
        const TRawPoint &p = points[i];
        if (i < kept) {
            const TRawPoint &known = FPoints[i];
            // An unchanged point keeps its band. Example: a sweep growing from 10 to 11 points
            // costs one PointBand call.
            if (known.Freq == p.Freq && known.Raw == p.Raw && known.RawSeries == p.RawSeries)
                continue;
            FBands[i] = PointBand(cb, p, mode);
            FPoints[i] = p;
        } else {
            FBands.push_back(PointBand(cb, p, mode));
            FPoints.push_back(p);
        }
    }
    // The reference stays valid until the next Update changes the vector.
    return FBands;
}

} // namespace Vantrel
