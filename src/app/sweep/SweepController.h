// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "RepThread.h"
#include "TuneThread.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Vantrel {

// The two commands that run a single sweep; the one that started a sweep is
// its stop button meanwhile.
enum class TSingleSweep { Run, New };

// What a command did.
enum class TCommandOutcome {
    Done,     // it ran: a sweep to its end or its stop, the repeat mode started or stopped
    Stopping, // it asked what runs to stop
    Refused,  // not now: another exchange or the repeat mode runs, or nothing to stop
};

// What the notice over the graph says about a stopped sweep's reply, which
// the analyzer goes on sending.
enum class TDrainNotice {
    None,      // the analyzer is quiet
    Stopped,   // the rest of the reply is coming and is dropped
    NextWaits, // and a command started meanwhile waits for its end
};

// What the repeat mode sweeps, read when it starts.
struct TRepeatStart
{
    std::unique_ptr<TRepeatTracks> Tracks;
    TCalibrationData Cb;
    qint32 Start = 0, Stop = 0, Points = 0, TrackLimit = 0;
};

// Who talks to the analyzer from the main window, and when: the single sweep
// ("Run", "New") and its stop, the repeat mode's worker, the busy state that
// enables and refuses commands, and a close of the window while any of them
// runs. It knows no window; it says what changed through its signals.
//
// While the UI thread waits for the analyzer it keeps processing events, so
// every command can arrive in the middle of another; the controller refuses
// what must not run meanwhile. UI thread only.
class TSweepController : public QObject
{
    Q_OBJECT
public:
    explicit TSweepController(QObject *parent = nullptr);
    // Stops the repeat mode's worker, without signals.
    ~TSweepController() override;

    // Marks an exchange of the UI thread with the analyzer (a sweep, the
    // identification, a stop of the repeat mode) for its lifetime.
    class TBusy
    {
    public:
        explicit TBusy(TSweepController &owner);
        ~TBusy();
        TBusy(const TBusy &) = delete;
        TBusy &operator=(const TBusy &) = delete;

    private:
        TSweepController &FOwner;
    };

    // The UI thread is talking to the analyzer.
    bool Exchanging() const { return FBusyDepth > 0; }
    bool Repeating() const { return FRepeat != nullptr; }
    // The tune window's worker measures (and holds the analyzer).
    bool Tuning() const { return FTune && !FTune->Ended(); }
    // The single sweep under way, and the command that started it.
    std::optional<TSingleSweep> Sweeping() const { return FSweeping; }
    // Commands that start an exchange are refused.
    bool IsBusy() const;
    // Commands that change the tracks or what the next sweep reads (display
    // mode, R and X, Clear, Keep last, the tracks window) are refused: an
    // exchange of the UI thread or another worker's runs. The repeat mode
    // takes them (see ChangeTracks).
    bool TracksLocked() const;
    // Runs change unless TracksLocked(); returns whether it ran. During the
    // repeat mode the cycle under way drops its readings first, and the next
    // cycle sweeps as the settings then say.
    bool ChangeTracks(const std::function<void()> &change);

    // A single sweep: stopRequested turns true once it should stop.
    using TSweepFn = std::function<void(const std::function<bool()> &stopRequested)>;
    // "Run" or "New": during its own sweep stops it; while busy refused;
    // else runs sweep here, the UI processing its events meanwhile. A stop
    // keeps what was read (the reply given up is not an error); other errors
    // reach the caller.
    TCommandOutcome Single(TSingleSweep command, const TSweepFn &sweep);
    // Escape: during an exchange ends it within moments; the rest of the
    // analyzer's reply is dropped while it comes.
    TCommandOutcome Stop();

    // The repeat page's "Start"/"Stop": stops a running worker; else, when
    // nothing else runs, starts one on what prepare returns.
    TCommandOutcome StartStop(const std::function<TRepeatStart()> &prepare);
    // Starts the repeat mode again as it last started (range, calibration,
    // track limit) onto the tracks on the graph, as when the analyzer came
    // back after cutting it; refused while busy or before any start.
    TCommandOutcome Resume();
    // "Pause": read at the start of every cycle, and by the next Start.
    void SetPaused(bool paused);

    // The tune window's worker on cb at freq, when nothing else runs; attach
    // connects it before it starts. Null when refused.
    TTuneThread *StartTune(const TCalibrationData &cb, qint32 freq, bool withRX,
                           const std::function<void(TTuneThread &)> &attach);
    // Ends the tune worker and waits for it (busy meanwhile); Escape does too.
    TCommandOutcome StopTune();

    // The window asks to close: true when it may close now; otherwise what
    // runs is stopped and CloseDue follows once it has ended.
    bool RequestClose();

signals:
    void BusyChanged(bool exchanging);
    void SweepStarted(Vantrel::TSingleSweep command);
    void SweepEnded(Vantrel::TSingleSweep command);
    void RepeatStarted();
    // error: what ended the worker, empty after a stop.
    void RepeatEnded(const QString &error);
    // The analyzer finishes a reply given up by a stop (see AbandonReply),
    // and whether a command waits for it.
    void DrainNoticeChanged(Vantrel::TDrainNotice notice);
    void TuneStarted();
    // error: what ended the tune worker, empty after a stop.
    void TuneEnded(const QString &error);
    void CloseDue();

private:
    TCommandOutcome Launch();
    void StopRepeat();
    void FinishRepeat(int run, const QString &error);
    void DropTune();
    void UpdateDrainNotice();

    TDrainNotice FDrainNotice = TDrainNotice::None;
    int FBusyDepth = 0;
    std::optional<TSingleSweep> FSweeping;
    bool FStopRequested = false;
    bool FCloseRequested = false;
    bool FPaused = false;
    bool FStoppingRepeat = false;
    int FRepeatRun = 0; // counts the repeat mode's starts
    TRepeatStart FStart; // the last start's settings; its tracks are FRepeatTracks
    std::unique_ptr<TRepeatTracks> FRepeatTracks;
    std::unique_ptr<TRepThread> FRepeat; // after FRepeatTracks: goes first
    std::unique_ptr<TTuneThread> FTune;  // kept after its end until the next start
    bool FStoppingTune = false;
};

} // namespace Vantrel
