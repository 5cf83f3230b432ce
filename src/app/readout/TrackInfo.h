#pragma once

#include "DisplayValue.h"
#include "GraphPoint.h"
#include "TrackLayout.h"

#include <QString>

#include <optional>
#include <vector>

class TGraphM;

namespace Vantrel {

// What "Info" shows about the newest track: the spans where SWR <= 2 within
// the visible window, then its lowest SWR (with R and |X| there when the
// track holds them), and a marker at each span's ends.
struct TTrackInfo
{
    QString Text;
    std::vector<TGraphPoint> Markers;
};

// Absent when the graph has no curves; with fewer curves than a track has it
// fails with "Argument out of range".
std::optional<TTrackInfo> NewestTrackInfo(TGraphM &graph, TDispMode mode, const TTrackLayout &layout);

// The frequency (Hz) of the newest track's lowest SWR, the one "Info" names;
// absent without curves or points.
std::optional<qint32> NewestTrackLowestSwrFreq(TGraphM &graph, TDispMode mode, const TTrackLayout &layout);

} // namespace Vantrel
