// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "DisplayValue.h"
#include "Sweep.h"
#include "TrackLayout.h"
#include "WorkerRun.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace Vantrel {

// What one cycle of the repeat mode starts from: read on the UI thread when
// the cycle's new track has been added.
struct TCycleStart
{
    TDispMode Mode = TDispMode::SWR;
    bool Rv = false, Xv = false;
    double VisibleMinX = 0, VisibleMaxX = 0; // the graph's visible X window
    int CurveCount = 0;                      // curves, the new track included
};

// The tracks the repeat mode sweeps into. StartCycle and TrimTracks run on
// the UI thread while the worker waits; SetCurveColor and AddPoint run on the
// worker and throw when the curve index no longer exists, touching no other
// curve.
//
// The user may change the tracks while the worker runs (Clear, a new display
// mode, a deleted curve): DropCycle comes first, on the UI thread, and from
// then until the next StartCycle SetCurveColor and AddPoint touch nothing and
// CycleDropped answers true, so the cycle under way ends without a trace.
// The cycle's sweep (its start, raw readings and end) is told on the worker
// too, for a record of it; by default nothing is kept.
class TRepeatTracks
{
public:
    virtual ~TRepeatTracks() = default;
    virtual TCycleStart StartCycle() = 0;
    virtual void SetCurveColor(int index, TRgb color) = 0;
    virtual void AddPoint(int index, double x, double y) = 0;
    virtual void TrimTracks(int keepCurves) = 0;
    virtual void DropCycle() = 0;
    virtual bool CycleDropped() const = 0;
    virtual void SweepStarted(const TSweepSettings &, const TCalibrationData &) {}
    virtual void RawReading(int /*pass*/, qint32 /*index*/, qint32 /*freq*/, qint32 /*raw*/) {}
    // complete: the sweep ran to its end, else it was stopped.
    virtual void SweepEnded(bool /*complete*/) {}
};

// The repeat mode's worker: sweeps the visible part of f1..f2 again and
// again, each cycle into a new track, fades the older tracks and keeps the
// newest `tracks` tracks. A dropped cycle stops as after a stop request (its
// pass's remaining replies are still read) and the next cycle begins. Created and stopped on the UI thread, which must
// keep running its event loop while the worker runs (it delivers the serial
// data and runs the worker's UI steps).
class TRepThread
{
public:
    TRepThread(TRepeatTracks &target, const TCalibrationData &cb, qint32 f1, qint32 f2, qint32 nn, qint32 tracks);
    // Stops the worker first if it still runs.
    ~TRepThread();
    TRepThread(const TRepThread &) = delete;
    TRepThread &operator=(const TRepThread &) = delete;

    // Runs on the UI thread once the worker has ended by itself or after
    // Stop; the text is the error that ended it, empty after a stop.
    std::function<void(const QString &error)> OnEnded;

    void Start();
    // Asks the worker to end and waits for it, processing UI events. A pass
    // under way still reads its remaining replies; a started R/X pass still
    // ends with "z0". Returns the error that ended the worker, if any.
    QString Stop();
    // Read at the start of every cycle: while set, the worker only idles.
    void SetPaused(bool paused) { FPaused = paused; }
    bool Ended() const { return FRun.Ended(); }

    const qint32 f1, f2, nn, tracks;

private:
    void Execute();
    void Cycle();
    void RunOnUi(const std::function<void()> &step);

    TRepeatTracks &FTarget;
    const TCalibrationData FCb;
    std::unique_ptr<QObject> FUi; // lives on the UI thread; the worker's steps run in its context
    TWorkerRun FRun;              // after FUi, its context
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FPaused{false};
};

} // namespace Vantrel
