// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of a CSV file as Python's csv module reads them.

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

#include <cmath>

// The rows (each an array of strings), or an empty array when python3 is
// missing or fails.
inline QJsonArray ReadCsvWithPython(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                     path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// a within 6 significant digits of b, read from the file's text.
inline bool SixDigits(const QJsonValue &cell, double b)
{
    bool ok = false;
    const double a = cell.toString().toDouble(&ok); // QString::toDouble takes only '.'
    return ok && std::abs(a - b) <= 1e-5 * std::abs(b) + 1e-12;
}
