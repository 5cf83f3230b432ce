// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewestInfo.h"

#include "GraphM.h"
#include "TrackReadings.h"

namespace Vantrel {

std::optional<TTrackInfo> NewestTrackInfo(TGraphM &graph, TDispMode mode, const TTrackLayout &layout,
                                          TTrackReadings &readings)
{
    // Newest finds the raw record of the newest of the graph's curves. Without one, the overload
    // that takes no readings gives the info without intervals.
    const std::optional<TTrackRecord> record = readings.Newest(*graph.Curves());
    if (!record)
        return NewestTrackInfo(graph, mode, layout);
    return NewestTrackInfo(graph, mode, layout, TRawReadings{record->Cb, record->Points});
}

} // namespace Vantrel
