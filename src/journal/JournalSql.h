// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <stdexcept>

// Statements on a journal connection that raise their failure as an error
// with SQLite's own one-line reason ("database or disk is full").
namespace Vantrel {

inline QString SqlReason(const QSqlError &e)
{
    const QString db = e.databaseText();
    return db.isEmpty() ? e.text() : db;
}

// Runs a prepared query; raises its error.
inline void RunQuery(QSqlQuery &q)
{
    if (!q.exec())
        throw std::runtime_error(SqlReason(q.lastError()).toStdString());
}

// Runs one statement; the query is positioned before its first row.
inline QSqlQuery Exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error(SqlReason(q.lastError()).toStdString());
    return q;
}

// The first column of the first row of a statement that gives one.
inline QVariant Scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q = Exec(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace Vantrel
