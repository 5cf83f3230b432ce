// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RepThread.h"

#include <atomic>
#include <functional>

class TGraphM;

namespace Vantrel {

class TTrackReadings;

// The repeat mode's tracks on the graph. The worker's colour changes and
// points take the graph's lock, so they never run during a paint or a change
// of the curve collection.
class TRepeatGraphTracks : public TRepeatTracks
{
public:
    // addTrack appends a new track as the window's settings say and
    // returns them; updateTracks refreshes the tracks window; readings, if
    // given, gets each cycle's track record.
    TRepeatGraphTracks(TGraphM &graph, std::function<TCycleStart()> addTrack, std::function<void()> updateTracks,
                       TTrackReadings *readings = nullptr);

    TCycleStart StartCycle() override;
    void SetCurveColor(int index, TRgb color) override;
    void AddPoint(int index, double x, double y) override;
    void TrimTracks(int keepCurves) override;
    void DropCycle() override;
    bool CycleDropped() const override { return FDropped; }
    void SweepStarted(const TSweepSettings &s, const TCalibrationData &cb) override;
    void RawReading(int pass, qint32 index, qint32 freq, qint32 raw) override;
    void SweepEnded(bool complete) override;

private:
    TGraphM &FGraph;
    std::function<TCycleStart()> FAddTrack;
    std::function<void()> FUpdateTracks;
    std::atomic<bool> FDropped{false}; // set under the graph's lock
    TTrackReadings *FReadings;
    quint64 FRecord = 0; // the cycle's record in FReadings
};

} // namespace Vantrel
