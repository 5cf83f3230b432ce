// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingInterval.h"

#include "Conversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace Vantrel {

TReadingInterval ReadingInterval(const TCalibrationData &cb, qint32 freq, qint32 val)
{
    const double diff = double(qint64(val) - cb.ZeroLevel[size_t(FreqToIndex(freq) - 1)]);
    // Half a count on each side of the difference; the slope's sign decides
    // which end is lower, and the clip at 0 dB is the one Cvt2RL applies.
    const double a = (diff - 1) * cb.Slope;
    const double b = (diff + 1) * cb.Slope;
    TReadingInterval r;
    r.RL = {std::min(std::min(a, b), 0.0), std::min(std::max(a, b), 0.0)};
    r.Gamma = {RLToGamma(r.RL.Low), RLToGamma(r.RL.High)};
    r.SWR = {RLToSWR(r.RL.Low), RLToSWR(r.RL.High)};
    return r;
}

namespace {

// Samples along each edge of the box; the best sample of each extreme is
// then refined between its neighbours.
constexpr int kEdgeSteps = 64;
constexpr int kRefineSteps = 40; // golden-section steps: the bracket shrinks by 0.618^40

// The box's boundary as four edges, t from 0 to 1 along each.
struct TEdgePoint {
    int Edge = 0;
    double T = 0;
};

class TBoxSearch {
public:
    TBoxSearch(TInterval rl0, TInterval rl1) : Rl0(rl0), Rl1(rl1) {}

    // CalcRX at p; false where a cap decides or the circles do not meet.
    bool At(TEdgePoint p, TRX &rx) const
    {
        // Edges 0 and 1: rl1 at its low and high end; 2 and 3: rl0.
        const double u = p.Edge < 2 ? p.T : p.Edge - 2;
        const double v = p.Edge < 2 ? p.Edge : p.T;
        try {
            rx = CalcRX(Rl0.Low + u * (Rl0.High - Rl0.Low), Rl1.Low + v * (Rl1.High - Rl1.Low));
        } catch (const std::runtime_error &) {
            return false; // concentric circles
        }
        return rx.R > 0; // 0 is the clip
    }

private:
    TInterval Rl0, Rl1;
};

// What each extreme maximises: R, -R, |X|, -|X|.
double Objective(int k, const TRX &rx)
{
    const double v = k < 2 ? rx.R : rx.X;
    return k % 2 == 0 ? v : -v;
}

} // namespace

std::optional<TRXInterval> RXInterval(TInterval rl0, TInterval rl1)
{
    // Both SWRs grow with the return loss: the box's high ends are the first
    // to reach a cap.
    if (RLToSWR(rl0.High) >= kSWRCap || CircleSWR(rl1.High) >= kCircleSWRCap)
        return std::nullopt;

    // Where the two circles cross, (rl0, rl1) -> (R, X) is smooth with an
    // invertible Jacobian, so no extreme of R or X lies inside the box; but
    // along an edge one may (near SWR 1, X peaks between the corners), hence
    // the edges are searched rather than only the corners taken.
    const TBoxSearch box(rl0, rl1);
    std::array<double, 4> best;
    best.fill(-1e300);
    std::array<TEdgePoint, 4> where{};
    TRX rx;
    for (int edge = 0; edge < 4; ++edge) {
        for (int i = 0; i <= kEdgeSteps; ++i) {
            const TEdgePoint p{edge, double(i) / kEdgeSteps};
            if (!box.At(p, rx))
                return std::nullopt;
            for (int k = 0; k < 4; ++k) {
                if (Objective(k, rx) > best[k]) {
                    best[k] = Objective(k, rx);
                    where[k] = p;
                }
            }
        }
    }

    // Golden-section search between the best sample's neighbours: the
    // extreme of a smooth function a sample step wide is unimodal.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 4; ++k) {
        double a = std::max(0.0, where[k].T - 1.0 / kEdgeSteps);
        double b = std::min(1.0, where[k].T + 1.0 / kEdgeSteps);
        for (int step = 0; step < kRefineSteps; ++step) {
            const double c = b - ratio * (b - a);
            const double d = a + ratio * (b - a);
            TRX rc, rd;
            if (!box.At({where[k].Edge, c}, rc) || !box.At({where[k].Edge, d}, rd))
                return std::nullopt;
            best[k] = std::max({best[k], Objective(k, rc), Objective(k, rd)});
            if (Objective(k, rc) > Objective(k, rd))
                b = d;
            else
                a = c;
        }
    }
    return TRXInterval{{-best[1], best[0]}, {-best[3], best[2]}};
}

std::optional<TRXInterval> RXInterval(const TCalibrationData &cb, qint32 freq, qint32 val0, qint32 val1)
{
    return RXInterval(ReadingInterval(cb, freq, val0).RL, ReadingInterval(cb, freq, val1).RL);
}

} // namespace Vantrel
