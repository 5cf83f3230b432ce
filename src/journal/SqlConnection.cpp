// SPDX-License-Identifier: GPL-3.0-or-later
#include "SqlConnection.h"

#include "JournalSql.h"

#include <atomic>

namespace Vantrel {

namespace {
// Numbers each connection so that every one has its own Qt connection name; atomic because
// connections are made on different threads.
std::atomic<int> NextConnection{0};
}

// Throws std::runtime_error when the file cannot be opened; the half-registered connection is
// removed first, so a failed open leaves no name in Qt's connection list.
TSqlConnection::TSqlConnection(const QString &path, bool readOnly)
    : FName(QStringLiteral("vantrel-journal-%1").arg(NextConnection++))
{
    FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    FDb.setDatabaseName(path);
    // A writer of another connection holds the file for a moment only.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    FDb.setConnectOptions(options);
    if (!FDb.open()) {
        const QString reason = SqlReason(FDb.lastError());
        // The handle is dropped before removeDatabase, which otherwise warns that the connection
        // is still in use.
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString());
    }
}

TSqlConnection::~TSqlConnection()
{
    FDb.close();
    // Same order as on a failed open: release this handle, then remove the name.
    FDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
}

} // namespace Vantrel
