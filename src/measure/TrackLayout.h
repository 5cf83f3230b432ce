// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace Vantrel {

// A colour as red, green and blue, 0..255 each.
struct TRgb
{
    int R = 0, G = 0, B = 0;
    bool operator==(const TRgb &) const = default;
};

// The colour of older track d (0 = oldest) of k older tracks: the components
// that are zero in base rise towards 255 the older the track, the others stay.
TRgb FadeColor(TRgb base, int d, int k);

// The curves of one track in their order: the main curve, then R and X.
enum class TTrackCurve { Main, R, X };

// Where one track's curves lie in the graph's curve list; -1 for a curve the
// track does not have.
struct TTrackCurves
{
    int Main = -1, R = -1, X = -1;
    int Of(TTrackCurve curve) const;
};

// A track is what one sweep leaves on the graph: CurvesPerTrack() consecutive
// curves, the main curve, then R and X when shown. Track k (0 = oldest)
// begins at curve k * CurvesPerTrack(); the newest track is always the last
// CurvesPerTrack() curves, also when single curves were deleted before it.
// Nothing else records where a track begins.
struct TTrackLayout
{
    bool Rv = false, Xv = false;

    int CurvesPerTrack() const { return 1 + (Rv ? 1 : 0) + (Xv ? 1 : 0); }
    // The kinds of curve a track has, in their order.
    std::vector<TTrackCurve> Kinds() const;
    // The track whose first curve is curve first.
    TTrackCurves At(int first) const;
    // Track k, counted from the oldest.
    TTrackCurves Track(int k) const { return At(k * CurvesPerTrack()); }
    // The newest track among curveCount curves (indexes below 0 when fewer
    // curves than a track has).
    TTrackCurves Newest(int curveCount) const { return At(curveCount - CurvesPerTrack()); }
    // Whole tracks before the newest among curveCount curves.
    int OlderTracks(int curveCount) const { return (curveCount - CurvesPerTrack()) / CurvesPerTrack(); }
    // The number a new track appended to curveCount curves carries in its
    // captions (1 for the first).
    int NextNumber(int curveCount) const { return curveCount / CurvesPerTrack() + 1; }

    // A new track's colours: red main curve, blue R, green X.
    static TRgb NewColor(TTrackCurve curve);
    // The colour of older track d (0 = oldest) of k older tracks.
    static TRgb FadedColor(TTrackCurve curve, int d, int k) { return FadeColor(NewColor(curve), d, k); }
};

// Curves of one track: the main curve, then R and X when shown.
inline int CurvesPerTrack(bool rVis, bool xVis) { return TTrackLayout{rVis, xVis}.CurvesPerTrack(); }

} // namespace Vantrel
