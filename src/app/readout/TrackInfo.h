// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "DisplayValue.h"
#include "GraphPoint.h"
#include "Recompute.h"
#include "TrackLayout.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

class TGraphM;

namespace Vantrel {

// What "Info" shows about the newest track: the spans where SWR <= 2 within
// the visible window, then (from its raw readings) its bandwidths, then its
// lowest SWR (with R and |X| there when the track holds them), and a marker
// at each span's ends.
struct TTrackInfo
{
    QString Text;
    std::vector<TGraphPoint> Markers;
};

// The raw readings the newest track was drawn from.
struct TRawReadings {
    TCalibrationData Cb;
    std::span<const TRawPoint> Points; // in frequency order
};

// Absent when the graph has no curves; with fewer curves than a track has it
// fails with "Argument out of range". With the newest track's raw readings
// the SWR 1.5, 2 and 3 bandwidths around the lowest reading follow the spans,
// one line each, and the lowest SWR, still last, carries its interval
// ("Min SWR 1.21 (1.20–1.22) at ...").
std::optional<TTrackInfo> NewestTrackInfo(TGraphM &graph, TDispMode mode, const TTrackLayout &layout,
                                          const std::optional<TRawReadings> &raw = std::nullopt);

// The frequency (Hz) of the newest track's lowest SWR, the one "Info" names;
// absent without curves or points.
std::optional<qint32> NewestTrackLowestSwrFreq(TGraphM &graph, TDispMode mode, const TTrackLayout &layout);

} // namespace Vantrel
