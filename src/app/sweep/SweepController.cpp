// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepController.h"

#include "ExchangeGuard.h"
#include "ReplyDrain.h"

#include <QScopeGuard>
#include <QTimer>

namespace Vantrel {

TSweepController::TSweepController(QObject *parent) : QObject(parent)
{
    // WaitingChanged comes from the waiting thread: queued from a worker's.
    connect(&DrainMonitor(), &TDrainMonitor::DrainingChanged, this, &TSweepController::UpdateDrainNotice);
    connect(&DrainMonitor(), &TDrainMonitor::WaitingChanged, this, &TSweepController::UpdateDrainNotice);
}

void TSweepController::UpdateDrainNotice()
{
    const TDrainNotice notice = !ReplyDraining()          ? TDrainNotice::None
                                : CommandWaitingForQuiet() ? TDrainNotice::NextWaits
                                                           : TDrainNotice::Stopped;
    if (notice == FDrainNotice)
        return;
    FDrainNotice = notice;
    emit DrainNoticeChanged(notice);
}

TSweepController::~TSweepController()
{
    DropTune();
    FRepeat.reset();
    FRepeatTracks.reset();
}

TSweepController::TBusy::TBusy(TSweepController &owner) : FOwner(owner)
{
    if (FOwner.FBusyDepth++ == 0)
        emit FOwner.BusyChanged(true);
}

TSweepController::TBusy::~TBusy()
{
    if (--FOwner.FBusyDepth > 0)
        return;
    emit FOwner.BusyChanged(false);
    if (FOwner.FCloseRequested)
        QTimer::singleShot(0, &FOwner, [owner = &FOwner] { emit owner->CloseDue(); });
}

bool TSweepController::IsBusy() const
{
    return Exchanging() || Repeating() || Tuning() || ExchangeBusy();
}

bool TSweepController::TracksLocked() const
{
    // The repeat mode's worker holds the analyzer between the UI's steps.
    return Exchanging() || (ExchangeBusy() && !Repeating());
}

bool TSweepController::ChangeTracks(const std::function<void()> &change)
{
    if (TracksLocked())
        return false;
    if (FRepeatTracks)
        FRepeatTracks->DropCycle();
    change();
    return true;
}

TCommandOutcome TSweepController::Single(TSingleSweep command, const TSweepFn &sweep)
{
    if (FSweeping) {
        if (*FSweeping != command)
            return TCommandOutcome::Refused;
        Stop();
        return TCommandOutcome::Stopping;
    }
    if (IsBusy())
        return TCommandOutcome::Refused;
    // Set before the busy state is announced, so that the window keeps the
    // sweep's own button enabled as its stop button.
    FSweeping = command;
    FStopRequested = false;
    TBusy busy(*this);
    emit SweepStarted(command);
    const auto ended = qScopeGuard([this, command] {
        FSweeping.reset();
        emit SweepEnded(command);
    });
    try {
        sweep([this] { return FStopRequested; });
    } catch (const TReplyAbandoned &) {
        // Stopped by the user: the points read so far stay.
    }
    return TCommandOutcome::Done;
}

TCommandOutcome TSweepController::Stop()
{
    if (Tuning() && !FStoppingTune)
        return StopTune();
    if (FBusyDepth == 0)
        return TCommandOutcome::Refused;
    FStopRequested = true;
    // The analyzer goes on with its reply: drop it instead of waiting for
    // it, and let a command waiting for the analyzer to go quiet give up.
    if (FSweeping)
        AbandonReply();
    CancelQuietWait();
    return TCommandOutcome::Stopping;
}

TCommandOutcome TSweepController::StartStop(const std::function<TRepeatStart()> &prepare)
{
    if (Exchanging())
        return TCommandOutcome::Refused;
    if (FRepeat) {
        StopRepeat();
        return TCommandOutcome::Done;
    }
    if (IsBusy())
        return TCommandOutcome::Refused;
    FStart = prepare();
    FRepeatTracks = std::move(FStart.Tracks);
    return Launch();
}

TCommandOutcome TSweepController::Resume()
{
    if (IsBusy() || !FRepeatTracks)
        return TCommandOutcome::Refused;
    return Launch();
}

TCommandOutcome TSweepController::Launch()
{
    const TRepeatStart &s = FStart;
    FRepeat = std::make_unique<TRepThread>(*FRepeatTracks, s.Cb, s.Start, s.Stop, s.Points, s.TrackLimit);
    const int run = ++FRepeatRun;
    FRepeat->OnEnded = [this, run](const QString &error) {
        // Called inside the worker object, which may go only once this has
        // returned. The run number keeps the clean-up from ending a later
        // run, started after a Stop before the clean-up came.
        QTimer::singleShot(0, this, [this, run, error] { FinishRepeat(run, error); });
    };
    FRepeat->SetPaused(FPaused);
    emit RepeatStarted();
    FRepeat->Start();
    return TCommandOutcome::Done;
}

void TSweepController::StopRepeat()
{
    QString error;
    {
        TBusy busy(*this);
        FStoppingRepeat = true;
        const auto stopped = qScopeGuard([this] { FStoppingRepeat = false; });
        error = FRepeat->Stop();
    }
    FinishRepeat(FRepeatRun, error);
}

void TSweepController::FinishRepeat(int run, const QString &error)
{
    if (FStoppingRepeat || !FRepeat || run != FRepeatRun)
        return;
    FRepeat.reset(); // its tracks stay for a Resume
    emit RepeatEnded(error);
    if (FCloseRequested && FBusyDepth == 0)
        emit CloseDue();
}

void TSweepController::SetPaused(bool paused)
{
    FPaused = paused;
    if (FRepeat)
        FRepeat->SetPaused(paused);
}

TTuneThread *TSweepController::StartTune(const TCalibrationData &cb, qint32 freq, bool withRX,
                                         const std::function<void(TTuneThread &)> &attach)
{
    if (IsBusy())
        return nullptr;
    DropTune();
    FTune = std::make_unique<TTuneThread>(cb, freq, withRX);
    connect(FTune.get(), &TTuneThread::Finished, this, &TSweepController::TuneEnded);
    if (attach)
        attach(*FTune);
    emit TuneStarted();
    FTune->Start();
    return FTune.get();
}

void TSweepController::DropTune()
{
    // An earlier worker, ended: its end was told or is of no interest now.
    if (FTune)
        FTune->disconnect(this);
    FTune.reset();
}

TCommandOutcome TSweepController::StopTune()
{
    if (!Tuning() || FStoppingTune)
        return TCommandOutcome::Refused;
    // Busy while the worker finishes its burst: no command may start in
    // the events processed meanwhile.
    TBusy busy(*this);
    FStoppingTune = true;
    const auto stopped = qScopeGuard([this] { FStoppingTune = false; });
    FTune->Stop();
    return TCommandOutcome::Done;
}

bool TSweepController::RequestClose()
{
    // Destroying the window under a running exchange would pull the graph
    // and the port from under it; it closes once that has finished.
    if (FBusyDepth > 0) {
        FCloseRequested = true;
        Stop();
        return false;
    }
    StopTune();
    if (FRepeat) {
        StopRepeat();
        if (FBusyDepth > 0 || FRepeat) {
            FCloseRequested = true;
            return false;
        }
    }
    return true;
}

} // namespace Vantrel
