// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// The journal's tables and their versions (PRAGMA user_version).
namespace Vantrel {

// 1: calibrations, sweeps, points. 2: sweeps get a label, a note and a
// source (the file of an imported sweep, whose values go to imported_points).
inline constexpr int kJournalSchemaVersion = 2;

// The schema version of an open database; 0 for a new, empty one.
int SchemaVersion(const QSqlDatabase &db);

// True when the database has the journal's tables for its version (or none
// at all, being new).
bool HasJournalTables(const QSqlDatabase &db);

// Creates the tables in a new database, or brings those of an older version
// up to the current one, in one transaction.
void CreateOrMigrate(const QSqlDatabase &db);

// "ok", or SQLite's list of problems (PRAGMA integrity_check, or the quicker
// quick_check that skips the index contents).
QString CheckIntegrity(const QSqlDatabase &db, bool quick = false);

} // namespace Vantrel
