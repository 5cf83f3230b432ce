// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SqlConnection.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Vantrel {

enum class TJournalMode {
    Opening,      // not decided yet
    Recording,    // sweeps are written
    ReadOnly,     // a newer program's journal: read, never written
    NotRecording, // no journal can be written (in use, unreadable folder, ...)
};

struct TJournalOpening {
    TJournalMode Mode = TJournalMode::NotRecording;
    std::unique_ptr<TSqlConnection> Connection; // for Recording and ReadOnly
    QString Notice;                             // one line for the user, or empty
};

// The name a damaged journal is given: "<path>.broken-<UTC time>".
QString BrokenName(const QString &path, const QDateTime &utc);

// Opens the journal file at path to record into it: a new one is made, an
// older one migrated; one that is not a journal or is damaged is renamed
// aside (with its -wal and -shm files) and a new one started, the notice
// naming both; a newer one opens read-only with a notice. The connection
// runs in WAL mode. Never raises: a failure gives NotRecording with
// "Journal not written: <reason>".
TJournalOpening OpenJournalToRecord(const QString &path);

} // namespace Vantrel
