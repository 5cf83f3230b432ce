// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalSchema.h"

#include "JournalSql.h"

#include <QStringList>

namespace Vantrel {

namespace {

// Run in this order, calibrations before the sweeps that refer to it; the UNIQUE triple lets
// sweeps with identical calibrations share one row.
const char *const kCreateV1[] = {
    "CREATE TABLE calibrations(id INTEGER PRIMARY KEY, xtal_hz INTEGER NOT NULL, slope REAL NOT NULL,"
    " zero_levels BLOB NOT NULL, UNIQUE(xtal_hz, slope, zero_levels))",
    "CREATE TABLE sweeps(id INTEGER PRIMARY KEY, started_utc INTEGER NOT NULL, ended_utc INTEGER, outcome TEXT,"
    " port TEXT NOT NULL, firmware TEXT NOT NULL, start_hz INTEGER NOT NULL, stop_hz INTEGER NOT NULL,"
    " intervals INTEGER NOT NULL, disp_mode INTEGER NOT NULL, r_shown INTEGER NOT NULL, x_shown INTEGER NOT NULL,"
    " calibration_id INTEGER REFERENCES calibrations(id), point_count INTEGER NOT NULL DEFAULT 0)",
    // Without a rowid the key is the row: a point costs a few bytes less.
    "CREATE TABLE points(sweep_id INTEGER NOT NULL, idx INTEGER NOT NULL, freq_hz INTEGER NOT NULL,"
    " raw INTEGER NOT NULL, raw_series INTEGER, PRIMARY KEY(sweep_id, idx)) WITHOUT ROWID",
};

// The new columns are NOT NULL with the default '', so rows written by version 1 get empty values.
const char *const kV1ToV2[] = {
    "ALTER TABLE sweeps ADD COLUMN label TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE sweeps ADD COLUMN note TEXT NOT NULL DEFAULT ''",
    // Sweeps read from files: their values, for there are no raw counts.
    "ALTER TABLE sweeps ADD COLUMN source TEXT NOT NULL DEFAULT ''",
    "CREATE TABLE imported_points(sweep_id INTEGER NOT NULL, idx INTEGER NOT NULL, freq_hz REAL NOT NULL,"
    " return_loss REAL, r REAL, x REAL, PRIMARY KEY(sweep_id, idx)) WITHOUT ROWID",
};

QStringList Tables(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q = Exec(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

int SchemaVersion(const QSqlDatabase &db)
{
    // user_version is 0 in a file no journal ever set up.
    return Scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

bool HasJournalTables(const QSqlDatabase &db)
{
    const QStringList tables = Tables(db);
    const int version = SchemaVersion(db);
    // At version 0 only a database with no tables at all is accepted, as a new journal; another
    // SQLite file with tables but no version is not.
    if (version == 0)
        return tables.isEmpty();
    QStringList wanted{QStringLiteral("calibrations"), QStringLiteral("points"), QStringLiteral("sweeps")};
    // Any version of 2 or more, newer ones included, is checked against this same set of tables.
    if (version >= 2)
        wanted << QStringLiteral("imported_points");
    for (const QString &t : wanted)
        if (!tables.contains(t))
            return false;
    return true;
}

void CreateOrMigrate(const QSqlDatabase &db)
{
    const int version = SchemaVersion(db);
    if (version >= kJournalSchemaVersion)
        return;
    // One transaction, so a failed step leaves the file at its old version; from version 0 both
    // sets run, the v1 tables first and then the v2 additions.
    Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (version < 1)
            for (const char *sql : kCreateV1)
                Exec(db, QLatin1String(sql));
        if (version < 2)
            for (const char *sql : kV1ToV2)
                Exec(db, QLatin1String(sql));
        Exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kJournalSchemaVersion));
        Exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QString CheckIntegrity(const QSqlDatabase &db, bool quick)
{
    QSqlQuery q = Exec(db, quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"));
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString().split(u'\n', Qt::SkipEmptyParts);
    return lines.join(QStringLiteral("; "));
}

} // namespace Vantrel
