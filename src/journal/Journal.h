// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "ImportedTrack.h"
#include "JournalOpen.h"

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace Vantrel {

// What a sweep was started with.
struct TJournalSweep {
    QString Port;
    QString Firmware;
    qint32 Start = 0;     // Hz
    qint32 Stop = 0;      // Hz
    qint32 Intervals = 0;
    int DispMode = 0;     // as the settings store it
    bool RShown = false;
    bool XShown = false;
};

// How a sweep ended: these two, or the error's text.
inline constexpr const char *kJournalComplete = "complete";
inline constexpr const char *kJournalStopped = "stopped";
// A sweep read from a file.
inline constexpr const char *kSweepImported = "imported";

// The sweep journal: every sweep recorded as it runs into an SQLite file
// (WAL mode) by a writer thread of its own. The recording calls only queue
// the request under a lock, so they cost the calling (UI) thread almost
// nothing; the writer commits what has arrived in small batches, so a killed
// program keeps every batch committed before. What the writer has to say
// comes back by queued signals.
class TJournal : public QObject
{
    Q_OBJECT
public:
    // The journal file in folder (made when missing); the writer opens it
    // at once, on its own thread.
    explicit TJournal(const QString &folder, QObject *parent = nullptr);
    // Writes what is queued, then stops the writer.
    ~TJournal() override;

    static constexpr const char *kFileName = "vantrel-journal.sqlite";
    QString Path() const { return FPath; }
    TJournalMode Mode() const { return FMode.load(); }

    // The recording: BeginSweep, the readings of each pass, EndSweep. A
    // BeginSweep without EndSweep before it leaves that sweep unfinished.
    void BeginSweep(const TJournalSweep &sweep, const TCalibrationData &cb);
    // pass 0: the plain pass (a new point); 1: the series-resistor pass at
    // the point of the same index.
    void AddReading(int pass, qint32 index, qint32 freq, qint32 raw);
    // outcome: kJournalComplete, kJournalStopped or the error's text.
    void EndSweep(const QString &outcome);

    // A sweep read from the file source, recorded whole with its values
    // (labelled with the track's name); a sweep being recorded goes on.
    void RecordImported(const QString &source, const TImportedTrack &track);

    // Blocks until everything queued so far is written or given up.
    void WaitWritten();

    // Points per commit when they arrive faster than the writer's pause.
    static constexpr size_t kBatchReadings = 64;

signals:
    // The writer has opened the file (or given up): Mode() now tells.
    void Opened();
    // One line for the user: a notice of the opening, or "Journal not
    // written: <reason>" once per run of failed writes.
    void Message(const QString &line);
    // A batch is committed: the sweep being recorded has this many points.
    void Committed(qint64 sweepId, int points);

private:
    struct TBegin {
        TJournalSweep Sweep;
        TCalibrationData Cb;
        qint64 Utc;
    };
    struct TReading {
        int Pass;
        qint32 Index, Freq, Raw;
    };
    struct TEnd {
        QString Outcome;
        qint64 Utc;
    };
    struct TImport {
        QString Source;
        TImportedTrack Track;
        qint64 Utc;
    };
    using TCommand = std::variant<TBegin, TReading, TEnd, TImport>;

    void Push(TCommand &&c, bool wake);
    // Emits a signal on the owner's thread.
    void Post(std::function<void()> &&signal);
    void Run();
    void Write(const std::vector<TCommand> &batch);
    qint64 WriteImport(const TImport &import);

    QString FPath;
    std::atomic<TJournalMode> FMode{TJournalMode::Opening};

    std::mutex FLock;
    std::condition_variable FWake, FIdle;
    std::vector<TCommand> FQueue;
    bool FQuit = false;
    bool FUrgent = false;
    quint64 FPushed = 0, FDone = 0;

    // The writer thread's own.
    std::unique_ptr<QLockFile> FInstanceLock; // one recording program per journal
    std::unique_ptr<TSqlConnection> FConn;
    qint64 FSweepId = 0;       // the sweep being recorded, 0 when none (or given up)
    int FPoints = 0;
    qint64 FCalibrationId = 0;
    TCalibrationData FCalibration;
    bool FFailing = false;
    bool FDropRest = false;    // readings of the current sweep are no longer written

    std::thread FThread;
};

} // namespace Vantrel
