// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrackReadings.h"

#include <QObject>

#include <atomic>
#include <memory>

class TCurves;
class TGraphM;
class TNoticeLabel;

namespace Vantrel {

class TAnalyzerConnection;
class TJournal;
class TSweepController;
struct TJournalSweep;

// Records the main window's sweeps into the sweep journal: every single
// sweep as it runs (port, firmware, settings, calibration, raw readings, how
// it ended), and the repeat mode's last complete cycle when it stops. The
// journal's one-line messages are shown as a notice over the graph that goes
// by itself, so that no box blocks a sweep.
class TSweepRecorder : public QObject, private TTrackReadings::TListener
{
    Q_OBJECT
public:
    // journal: where to record, nullptr for nowhere. journal, sweeps,
    // readings, graph and analyzer must outlive the recorder.
    TSweepRecorder(TJournal *journal, TSweepController &sweeps, TTrackReadings &readings, TGraphM &graph,
                   const TAnalyzerConnection &analyzer);
    ~TSweepRecorder() override;

    // nullptr without a journal.
    TJournal *Journal() const { return FJournal; }
    TNoticeLabel *Notice() const { return FNotice; }

private:
    void Started(TTrackReadings::TId id, const TSweepSettings &s, const TCalibrationData &cb) override;
    void Added(TTrackReadings::TId id, int pass, qint32 index, qint32 freq, qint32 raw) override;
    void Ended(TTrackReadings::TId id, TTrackEnd end, const QString &error) override;
    void RecordLastCycle();
    TJournalSweep JournalSweep(const TSweepSettings &s) const;

    TJournal *FJournal;
    TTrackReadings &FReadings;
    const TCurves &FCurves;
    const TAnalyzerConnection &FAnalyzer;
    TNoticeLabel *FNotice;
    // Set while a single sweep runs (the repeat mode's worker reads it).
    std::atomic<bool> FSingle{false};
    std::atomic<TTrackReadings::TId> FRecording{0}; // the record being journalled
};

} // namespace Vantrel
