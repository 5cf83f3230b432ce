// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalOpen.h"

#include "JournalSchema.h"
#include "JournalSql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace Vantrel {

namespace {

// Why an existing file is no journal of ours, or empty when it is one.
QString ProblemOf(const TSqlConnection &c)
{
    // Any SQLite error raised by these checks is returned as the reason itself, so a file that
    // cannot even be read is treated like a damaged one and renamed aside rather than failing the
    // opening.
    try {
        if (!HasJournalTables(c.Db()))
            return QStringLiteral("not a journal");
        // The quick check is the cheaper of the two; it gives the single line "ok" when it finds
        // nothing, otherwise the faults joined by "; ".
        const QString check = CheckIntegrity(c.Db(), true);
        return check == QLatin1String("ok") ? QString() : check;
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
}

// A failed rename of the main file throws, which OpenJournalToRecord turns into NotRecording; the
// -wal and -shm files are moved only when they exist.
void MoveAside(const QString &path, const QString &broken)
{
    if (!QFile::rename(path, broken))
        throw std::runtime_error(QStringLiteral("cannot rename %1").arg(path).toStdString());
    // The write-ahead log belongs to the damaged file; left behind, it would
    // be read into the new one.
    for (const char *suffix : {"-wal", "-shm"})
        if (QFile::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), broken + QLatin1String(suffix));
}

std::unique_ptr<TSqlConnection> StartRecording(const QString &path)
{
    auto c = std::make_unique<TSqlConnection>(path, false);
    Exec(c->Db(), QStringLiteral("PRAGMA journal_mode = WAL"));
    // In WAL mode a commit survives a killed program without a sync each time.
    Exec(c->Db(), QStringLiteral("PRAGMA synchronous = NORMAL"));
    CreateOrMigrate(c->Db());
    return c;
}

} // namespace

QString BrokenName(const QString &path, const QDateTime &utc)
{
    // The time is turned to UTC first, so the local time zone never changes the name; with whole
    // seconds, two renames in the same second give the same name.
    return path + QStringLiteral(".broken-") + utc.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

TJournalOpening OpenJournalToRecord(const QString &path)
{
    TJournalOpening o;
    try {
        // A missing or empty file skips the checks and a new journal is made in place.
        if (QFileInfo(path).size() > 0) {
            auto existing = std::make_unique<TSqlConnection>(path, false);
            const QString problem = ProblemOf(*existing);
            // Only a file that passes the checks counts as newer; a damaged one of any version is
            // renamed aside instead.
            if (problem.isEmpty() && SchemaVersion(existing->Db()) > kJournalSchemaVersion) {
                existing.reset();
                o.Mode = TJournalMode::ReadOnly;
                o.Connection = std::make_unique<TSqlConnection>(path, true);
                o.Notice = QStringLiteral("Journal %1 is of a newer version of the program: opened read-only, "
                                          "sweeps are not recorded")
                               .arg(path);
                return o;
            }
            if (!problem.isEmpty()) {
                existing.reset();
                QString broken = BrokenName(path, QDateTime::currentDateTimeUtc());
                // A name already taken gets "-2", then "-3" and so on, until a free one is found.
                for (int n = 2; QFile::exists(broken); ++n)
                    broken = BrokenName(path, QDateTime::currentDateTimeUtc()) + QStringLiteral("-%1").arg(n);
                MoveAside(path, broken);
                o.Notice = QStringLiteral("Journal %1 is damaged or not a journal (%2): renamed to %3, a new "
                                          "journal started")
                               .arg(path, problem, broken);
            }
        }
        // Reached for a missing or empty file, a good one of this or an older version, and after a
        // damaged file was moved aside.
        o.Connection = StartRecording(path);
        o.Mode = TJournalMode::Recording;
    } catch (const std::runtime_error &e) {
        o.Connection.reset();
        o.Mode = TJournalMode::NotRecording;
        o.Notice = QStringLiteral("Journal not written: %1").arg(QString::fromUtf8(e.what()));
    }
    return o;
}

} // namespace Vantrel
