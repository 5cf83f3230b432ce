// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace Vantrel {

// A connection of its own to an SQLite file, used only by the thread that
// made it, removed from Qt's list of connections when it goes.
class TSqlConnection
{
public:
    // Raises "<path>: <reason>" when the file cannot be opened.
    TSqlConnection(const QString &path, bool readOnly);
    ~TSqlConnection();
    TSqlConnection(const TSqlConnection &) = delete;
    TSqlConnection &operator=(const TSqlConnection &) = delete;

    const QSqlDatabase &Db() const { return FDb; }

private:
    QString FName;
    QSqlDatabase FDb;
};

} // namespace Vantrel
