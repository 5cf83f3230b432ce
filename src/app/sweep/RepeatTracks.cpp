// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepeatTracks.h"

#include "GraphM.h"
#include "TrackReadings.h"
#include "Tracks.h"

#include <mutex>
#include <stdexcept>

namespace Vantrel {

namespace {

// The worker found its curve gone: the tracks were changed under it.
TCurve &CurveAt(TCurves &curves, int index)
{
    if (index < 0 || index >= curves.Count())
        throw std::runtime_error("The tracks changed while the repeat mode ran: curve " + std::to_string(index) +
                                 " no longer exists");
    return *curves.Items(index);
}

} // namespace

TRepeatGraphTracks::TRepeatGraphTracks(TGraphM &graph, std::function<TCycleStart()> addTrack,
                                       std::function<void()> updateTracks, TTrackReadings *readings)
    : FGraph(graph), FAddTrack(std::move(addTrack)), FUpdateTracks(std::move(updateTracks)), FReadings(readings)
{
}

TCycleStart TRepeatGraphTracks::StartCycle()
{
    FDropped = false;
    TCycleStart c = FAddTrack();
    // At 100 % the next drawing resets the window to the full range; until
    // then (right after Start) the window of the last drawing is stale.
    const bool full = FGraph.ScaleX() == 100;
    c.VisibleMinX = full ? FGraph.MinXValue() : FGraph.scMinX;
    c.VisibleMaxX = full ? FGraph.MaxXValue() : FGraph.scMaxX;
    c.CurveCount = FGraph.Curves()->Count();
    if (FReadings)
        FRecord = FReadings->Begin(*FGraph.Curves(), {c.Rv, c.Xv});
    return c;
}

void TRepeatGraphTracks::SetCurveColor(int index, TRgb color)
{
    std::lock_guard lock(FGraph.Mutex());
    if (FDropped)
        return;
    CurveAt(*FGraph.Curves(), index).SetColor(QColor(color.R, color.G, color.B));
}

void TRepeatGraphTracks::AddPoint(int index, double x, double y)
{
    std::lock_guard lock(FGraph.Mutex());
    if (FDropped)
        return;
    CurveAt(*FGraph.Curves(), index).AddPoint(x, y);
}

void TRepeatGraphTracks::DropCycle()
{
    // Under the lock: a point the worker adds meanwhile lands before the
    // change or not at all.
    std::lock_guard lock(FGraph.Mutex());
    FDropped = true;
}

void TRepeatGraphTracks::TrimTracks(int keepCurves)
{
    KeepNewestCurves(*FGraph.Curves(), keepCurves);
    FUpdateTracks();
}

void TRepeatGraphTracks::SweepStarted(const TSweepSettings &s, const TCalibrationData &cb)
{
    if (FReadings)
        FReadings->Start(FRecord, s, cb);
}

void TRepeatGraphTracks::RawReading(int pass, qint32 index, qint32 freq, qint32 raw)
{
    if (FReadings)
        FReadings->Add(FRecord, pass, index, freq, raw);
}

void TRepeatGraphTracks::SweepEnded(bool complete)
{
    if (FReadings)
        FReadings->End(FRecord, complete ? TTrackEnd::Complete : TTrackEnd::Stopped);
}

} // namespace Vantrel
