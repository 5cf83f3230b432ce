// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recompute.h"

namespace Vantrel {

std::vector<TRecomputedPoint> RecomputeSweep(const TCalibrationData &cb, std::span<const TRawPoint> points,
                                             TDispMode mode)
{
    std::vector<TRecomputedPoint> out;
    // Makes room for one output entry per raw point.
    out.reserve(points.size());
    for (const TRawPoint &p : points) {
        // This is the same conversion a live sweep uses; a point at 151 MHz or above throws from
        // here.
        const double rl = cb.Cvt2RL(p.Freq, p.Raw);
        TRecomputedPoint q{p.Freq, DisplayValue(mode, rl), std::nullopt};
        if (p.RawSeries)
            q.RX = CalcRX(rl, cb.Cvt2RL(p.Freq, *p.RawSeries));
        out.push_back(q);
    }
    return out;
}

} // namespace Vantrel
