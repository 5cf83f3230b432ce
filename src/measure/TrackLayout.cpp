// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackLayout.h"

namespace Vantrel {

namespace {

// A zero component rises with age: with k = 3, d = 0 (oldest) gives 765 / 4 = 191 and d = 2 gives
// 255 / 4 = 63, so the newest older track stays nearest the base colour; non-zero components stay
// as they are.
int Fade(int component, int d, int k)
{
    return component != 0 ? component : ((k - d) * 255) / (k + 1);
}

} // namespace

TRgb FadeColor(TRgb base, int d, int k)
{
    return {Fade(base.R, d, k), Fade(base.G, d, k), Fade(base.B, d, k)};
}

int TTrackCurves::Of(TTrackCurve curve) const
{
    switch (curve) {
    case TTrackCurve::R:
        return R;
    case TTrackCurve::X:
        return X;
    case TTrackCurve::Main:
        break;
    }
    return Main;
}

std::vector<TTrackCurve> TTrackLayout::Kinds() const
{
    std::vector<TTrackCurve> kinds{TTrackCurve::Main};
    if (Rv)
        kinds.push_back(TTrackCurve::R);
    if (Xv)
        kinds.push_back(TTrackCurve::X);
    return kinds;
}

// X takes the slot after R, or R's slot when R is hidden: with Rv false, Xv true and first 3 this
// gives Main 3, X 4 and R -1.
TTrackCurves TTrackLayout::At(int first) const
{
    TTrackCurves c;
    c.Main = first;
    if (Rv)
        c.R = first + 1;
    if (Xv)
        c.X = first + (Rv ? 2 : 1);
    return c;
}

TRgb TTrackLayout::NewColor(TTrackCurve curve)
{
    switch (curve) {
    case TTrackCurve::R:
        return {0, 0, 255};
    case TTrackCurve::X:
        return {0, 255, 0};
    case TTrackCurve::Main:
        break;
    }
    return {255, 0, 0};
}

} // namespace Vantrel
