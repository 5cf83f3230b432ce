// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "ImportedTrack.h"
#include "Recompute.h"
#include "SqlConnection.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace Vantrel {

// One recorded sweep as the history lists it.
struct TSweepRow {
    qint64 Id = 0;
    qint64 StartedUtc = 0;              // ms since the epoch
    std::optional<qint64> EndedUtc;     // none: the program ended during the sweep
    QString Outcome;                    // "complete", "stopped" or the error; empty when unfinished
    QString Port, Firmware;
    qint32 Start = 0, Stop = 0, Intervals = 0;
    int DispMode = 0;
    bool RShown = false, XShown = false;
    int Points = 0;
    QString Label, Note;
    QString Source; // the file of an imported sweep; empty for the analyzer's
};

// What the history's filter box asks for: sweeps whose label, note or local
// start time ("yyyy-MM-dd HH:mm") holds the text, or whose range overlaps
// one of the bands the text names (the caller knows the band names).
struct TJournalFilter {
    QString Text;
    std::vector<std::pair<qint32, qint32>> Bands; // Hz, start and stop
};

// A recorded sweep whole: enough to compute it again in any display mode.
struct TRecordedSweep {
    TSweepRow Row;
    TCalibrationData Calibration;
    std::vector<TRawPoint> Points;        // a sweep of the analyzer
    std::vector<TImportedPoint> Imported; // a sweep read from a file
};

// The history's side of the journal: a connection of the calling thread
// that reads the recorded sweeps and edits their label and note, beside the
// recording writer (SQLite lets the two take turns).
class TJournalReader
{
public:
    // readOnly for a journal of a newer version. Raises "<path>: <reason>".
    TJournalReader(const QString &path, bool readOnly);

    // Up to limit sweeps older than beforeId (0: from the newest), newest first.
    std::vector<TSweepRow> Page(const TJournalFilter &filter, qint64 beforeId, int limit) const;
    // Raises when the sweep is not there.
    TRecordedSweep Load(qint64 id) const;

    void SetLabel(qint64 id, const QString &label);
    void SetNote(qint64 id, const QString &note);
    // The sweeps and their points; a calibration no sweep uses any more goes too.
    void Delete(const std::vector<qint64> &ids);

private:
    void SetText(const char *column, qint64 id, const QString &text);
    TSqlConnection FConn;
};

} // namespace Vantrel
