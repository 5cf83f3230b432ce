// SPDX-License-Identifier: GPL-3.0-or-later
#include "RepThread.h"

#include "Sweep.h"

#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace Vantrel {

namespace {

constexpr auto kPauseIdle = std::chrono::milliseconds(100);

} // namespace

TRepThread::TRepThread(TRepeatTracks &target, const TCalibrationData &cb, qint32 f1, qint32 f2, qint32 nn,
                       qint32 tracks)
    : f1(f1), f2(f2), nn(nn), tracks(tracks), FTarget(target), FCb(cb), FUi(std::make_unique<QObject>()),
      FRun(*FUi, QStringLiteral("Unknown error in the repeat worker"), [this](const QString &error) {
          if (OnEnded)
              OnEnded(error); // must not destroy this object: destroy it later
      })
{
}

TRepThread::~TRepThread()
{
    if (FRun.Running())
        Stop();
}

void TRepThread::Start()
{
    FRun.Start([this] { Execute(); });
}

QString TRepThread::Stop()
{
    FTerminated = true;
    // The worker may be waiting for one of its UI steps, which Wait delivers.
    return FRun.Wait();
}

void TRepThread::Execute()
{
    while (!FTerminated) {
        if (FPaused) {
            std::this_thread::sleep_for(kPauseIdle);
            continue;
        }
        Cycle();
    }
}

void TRepThread::Cycle()
{
    TCycleStart c;
    RunOnUi([&] { c = FTarget.StartCycle(); });
    const TTrackLayout layout{c.Rv, c.Xv};
    const qint32 ff1 = std::max(RoundHalfEven(c.VisibleMinX), f1);
    const qint32 ff2 = std::min(RoundHalfEven(c.VisibleMaxX), f2);
    const TTrackCurves newest = layout.Newest(c.CurveCount);
    const int k = layout.OlderTracks(c.CurveCount);

    for (int d = 0; d < k; ++d)
        for (TTrackCurve kind : layout.Kinds())
            FTarget.SetCurveColor(layout.Track(d).Of(kind), TTrackLayout::FadedColor(kind, d, k));

    TSweepSink sink;
    sink.AddMain = [&](qint32 freq, double value) { FTarget.AddPoint(newest.Main, freq, value); };
    sink.AddRX = [&](qint32 freq, const TRX &rx) {
        if (newest.R >= 0)
            FTarget.AddPoint(newest.R, freq, rx.R);
        if (newest.X >= 0)
            FTarget.AddPoint(newest.X, freq, rx.X);
    };
    sink.RawReading = [&](int pass, qint32 index, qint32 freq, qint32 raw) {
        FTarget.RawReading(pass, index, freq, raw);
    };
    sink.StopRequested = [this] { return FTerminated || FTarget.CycleDropped(); };
    const TSweepSettings settings{ff1, ff2, nn, c.Mode, c.Rv, c.Xv};
    FTarget.SweepStarted(settings, FCb);
    const TSweepEnd end = RunSweep(FCb, settings, sink);
    FTarget.SweepEnded(end == TSweepEnd::Completed && !FTarget.CycleDropped());
    if (end == TSweepEnd::StoppedInPlainPass || FTarget.CycleDropped())
        return;
    RunOnUi([&] { FTarget.TrimTracks(tracks * layout.CurvesPerTrack()); });
}

void TRepThread::RunOnUi(const std::function<void()> &step)
{
    // The hand-over is a mutex and a condition variable of our own rather
    // than a blocking queued call, so that what the step wrote is visibly
    // ordered before the worker reads it (the thread sanitizer cannot see
    // through Qt's own locks).
    std::mutex lock;
    std::condition_variable doneCond;
    bool done = false;
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        FUi.get(),
        [&] {
            try {
                step();
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard guard(lock);
            done = true;
            doneCond.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock guard(lock);
    doneCond.wait(guard, [&done] { return done; });
    if (error)
        std::rethrow_exception(error);
}

} // namespace Vantrel
