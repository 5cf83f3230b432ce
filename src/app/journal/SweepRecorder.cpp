// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepRecorder.h"

#include "AnalyzerConnection.h"
#include "GraphM.h"
#include "Journal.h"
#include "NoticeLabel.h"
#include "SweepController.h"

namespace Vantrel {

namespace {

// Maps how a track ended to the journal's outcome text. A failure records its own error, while a
// stop or a still-running end records the stopped text.
QString Outcome(TTrackEnd end, const QString &error)
{
    switch (end) {
    case TTrackEnd::Complete:
        return QString::fromLatin1(kJournalComplete);
    case TTrackEnd::Failed:
        return error;
    case TTrackEnd::Stopped:
    case TTrackEnd::Running:
        break;
    }
    return QString::fromLatin1(kJournalStopped);
}

} // namespace

TSweepRecorder::TSweepRecorder(TJournal *journal, TSweepController &sweeps, TTrackReadings &readings,
                               TGraphM &graph, const TAnalyzerConnection &analyzer)
    : FJournal(journal), FReadings(readings), FCurves(*graph.Curves()), FAnalyzer(analyzer),
      FNotice(new TNoticeLabel(&graph))
{
    // Without a journal nothing is connected, and the recorder never becomes the readings'
    // listener.
    if (!FJournal)
        return;
    connect(FJournal, &TJournal::Message, FNotice, &TNoticeLabel::ShowLine);
    // Makes this object the readings' listener, and the destructor clears it again. This is why
    // readings must outlive the recorder.
    FReadings.SetListener(this);
    // Only readings between these two are the single sweep's; the repeat
    // mode never runs meanwhile.
    connect(&sweeps, &TSweepController::SweepStarted, this, [this] { FSingle = true; });
    connect(&sweeps, &TSweepController::SweepEnded, this, [this] { FSingle = false; });
    // Repeat-mode cycles are not journalled while they run. Only the newest complete one is
    // written when the mode ends.
    connect(&sweeps, &TSweepController::RepeatEnded, this, &TSweepRecorder::RecordLastCycle);
}

TSweepRecorder::~TSweepRecorder()
{
    // Unregisters only when the constructor registered, which is only with a journal.
    if (FJournal)
        FReadings.SetListener(nullptr);
}

TJournalSweep TSweepRecorder::JournalSweep(const TSweepSettings &s) const
{
    return {FAnalyzer.Name, FAnalyzer.Firmware, s.Start, s.Stop, s.Points, int(s.Mode), s.Rv, s.Xv};
}

void TSweepRecorder::Started(TTrackReadings::TId id, const TSweepSettings &s, const TCalibrationData &cb)
{
    // Tracks started outside a single sweep, such as repeat cycles, are not recorded here.
    if (!FSingle)
        return;
    // Remembers which track is being recorded, so Added and Ended ignore every other id.
    FRecording = id;
    FJournal->BeginSweep(JournalSweep(s), cb);
}

void TSweepRecorder::Added(TTrackReadings::TId id, int pass, qint32 index, qint32 freq, qint32 raw)
{
    if (id == FRecording)
        FJournal->AddReading(pass, index, freq, raw);
}

void TSweepRecorder::Ended(TTrackReadings::TId id, TTrackEnd end, const QString &error)
{
    if (id != FRecording)
        return;
    // FRecording is reset before EndSweep, so later calls for this id are ignored.
    FRecording = 0;
    FJournal->EndSweep(Outcome(end, error));
}

void TSweepRecorder::RecordLastCycle()
{
    // Nothing is written when no cycle has completed.
    const std::optional<TTrackRecord> last = FReadings.NewestComplete(FCurves);
    if (!last)
        return;
    FJournal->BeginSweep(JournalSweep(last->Settings), last->Cb);
    // Pass 0 holds each point's raw reading. Pass 1 holds the series reading, only for points that
    // have one, and it is written after all of pass 0.
    for (size_t i = 0; i < last->Points.size(); ++i)
        FJournal->AddReading(0, qint32(i), last->Points[i].Freq, last->Points[i].Raw);
    for (size_t i = 0; i < last->Points.size(); ++i)
        if (const auto series = last->Points[i].RawSeries)
            FJournal->AddReading(1, qint32(i), last->Points[i].Freq, *series);
    FJournal->EndSweep(QString::fromLatin1(kJournalComplete));
}

} // namespace Vantrel
