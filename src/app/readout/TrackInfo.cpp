#include "TrackInfo.h"

#include "GraphM.h"
#include "GraphReadout.h"
#include "Sweep.h"

#include <mutex>

namespace Vantrel {

std::optional<TTrackInfo> NewestTrackInfo(TGraphM &graph, TDispMode mode, const TTrackLayout &layout)
{
    std::lock_guard<std::recursive_mutex> lock(graph.Mutex());
    const TCurves &curves = *graph.Curves();
    if (curves.Count() == 0)
        return std::nullopt;
    const TTrackCurves newest = layout.Newest(curves.Count());
    const TCurve *main = curves.Items(newest.Main);
    const TSwrSpans spans = SwrSpans(main->PointSpan(), graph.scMinX, graph.scMaxX, mode);
    auto pointsOf = [&](int index) -> std::optional<std::span<const TGraphPoint>> {
        if (index < 0)
            return std::nullopt;
        return curves.Items(index)->PointSpan();
    };
    const std::optional<TMinSwr> lowest = MinSwr(main->PointSpan(), mode, pointsOf(newest.R), pointsOf(newest.X));
    return TTrackInfo{lowest ? spans.Text + MinSwrText(*lowest) : spans.Text, spans.Markers};
}

std::optional<qint32> NewestTrackLowestSwrFreq(TGraphM &graph, TDispMode mode, const TTrackLayout &layout)
{
    std::lock_guard<std::recursive_mutex> lock(graph.Mutex());
    const TCurves &curves = *graph.Curves();
    if (curves.Count() == 0)
        return std::nullopt;
    const TCurve *main = curves.Items(layout.Newest(curves.Count()).Main);
    const std::optional<TMinSwr> lowest = MinSwr(main->PointSpan(), mode, std::nullopt, std::nullopt);
    if (!lowest)
        return std::nullopt;
    return RoundHalfEven(lowest->Freq);
}

} // namespace Vantrel
