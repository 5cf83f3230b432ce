// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackInfo.h"

#include "GraphM.h"
#include "GraphReadout.h"
#include "Sweep.h"
#include "IntervalText.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace Vantrel {

namespace {

// The SWR levels whose bandwidth lines are written, in this order, before the lowest SWR's line.
constexpr double kBandwidthLevels[] = {1.5, 2, 3};

// The bandwidth lines, each ended by CR LF, and last the lowest SWR's line
// with its interval from the reading at its frequency; the plain line alone
// when no reading lies there.
QString LowestWithIntervals(const TMinSwr &lowest, const TRawReadings &raw)
{
    // The lowest SWR's frequency is a double, and a raw point must match it exactly once it is
    // rounded to whole hertz. For example, 7100000.4 finds the point at 7100000, while 7100000.6
    // looks for 7100001.
    const qint64 freq = std::llround(lowest.Freq);
    const auto at = std::find_if(raw.Points.begin(), raw.Points.end(),
                                 [freq](const TRawPoint &p) { return p.Freq == freq; });
    if (at == raw.Points.end())
        return MinSwrText(lowest);
    // The bandwidths are measured on SWR rebuilt from every raw reading, whatever display mode
    // NewestTrackInfo was given.
    std::vector<TSWRPoint> curve;
    curve.reserve(raw.Points.size());
    for (const TRawPoint &p : raw.Points)
        curve.push_back({double(p.Freq), DisplayValue(TDispMode::SWR, raw.Cb.Cvt2RL(p.Freq, p.Raw))});
    QString text;
    for (double level : kBandwidthLevels)
        text += BandwidthLine(level, SWRBandwidth(curve, level)) + QStringLiteral("\r\n");
    // The interval comes only from the one raw count at the lowest frequency, under the track's
    // calibration.
    const TInterval swr = ReadingInterval(raw.Cb, at->Freq, at->Raw).SWR;
    return text + MinSWRLine(lowest.Freq, lowest.Swr, swr) + MinSwrRXText(lowest);
}

} // namespace

std::optional<TTrackInfo> NewestTrackInfo(TGraphM &graph, TDispMode mode, const TTrackLayout &layout,
                                          const std::optional<TRawReadings> &raw)
{
    // The graph's recursive mutex is held for the whole call, covering the count check and every
    // read of points.
    std::lock_guard<std::recursive_mutex> lock(graph.Mutex());
    const TCurves &curves = *graph.Curves();
    if (curves.Count() == 0)
        return std::nullopt;
    // Newest maps the curve count to the indices of the newest track's curves. A negative R or X
    // index means the track lacks that curve, and pointsOf turns it into no span.
    const TTrackCurves newest = layout.Newest(curves.Count());
    const TCurve *main = curves.Items(newest.Main);
    const TSwrSpans spans = SwrSpans(main->PointSpan(), graph.scMinX, graph.scMaxX, mode);
    auto pointsOf = [&](int index) -> std::optional<std::span<const TGraphPoint>> {
        if (index < 0)
            return std::nullopt;
        return curves.Items(index)->PointSpan();
    };
    const std::optional<TMinSwr> lowest = MinSwr(main->PointSpan(), mode, pointsOf(newest.R), pointsOf(newest.X));
    // Without a lowest SWR only the spans are shown, whether or not raw readings were given.
    if (!lowest)
        return TTrackInfo{spans.Text, spans.Markers};
    return TTrackInfo{spans.Text + (raw ? LowestWithIntervals(*lowest, *raw) : MinSwrText(*lowest)), spans.Markers};
}

std::optional<qint32> NewestTrackLowestSwrFreq(TGraphM &graph, TDispMode mode, const TTrackLayout &layout)
{
    std::lock_guard<std::recursive_mutex> lock(graph.Mutex());
    const TCurves &curves = *graph.Curves();
    if (curves.Count() == 0)
        return std::nullopt;
    const TCurve *main = curves.Items(layout.Newest(curves.Count()).Main);
    // R and X are not passed, because only the frequency is wanted here.
    const std::optional<TMinSwr> lowest = MinSwr(main->PointSpan(), mode, std::nullopt, std::nullopt);
    if (!lowest)
        return std::nullopt;
    return RoundHalfEven(lowest->Freq);
}

} // namespace Vantrel
