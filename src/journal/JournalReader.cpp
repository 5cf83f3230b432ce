// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalReader.h"

#include "JournalSql.h"

#include <QStringList>
#include <QVariant>

namespace Vantrel {

namespace {

// RowOf reads these by position 0 to 15, and Load appends the calibration columns as 16 to 18, so
// the order matters; "sweeps.id" is qualified because the joined calibrations table has an id too.
const char *const kRowColumns =
    "sweeps.id, started_utc, ended_utc, outcome, port, firmware, start_hz, stop_hz, intervals, disp_mode,"
    " r_shown, x_shown, point_count, label, note, source";

TSweepRow RowOf(const QSqlQuery &q)
{
    TSweepRow r;
    r.Id = q.value(0).toLongLong();
    r.StartedUtc = q.value(1).toLongLong();
    // A NULL ended_utc leaves EndedUtc empty: the sweep never ended.
    if (!q.value(2).isNull())
        r.EndedUtc = q.value(2).toLongLong();
    r.Outcome = q.value(3).toString();
    r.Port = q.value(4).toString();
    r.Firmware = q.value(5).toString();
    r.Start = q.value(6).toInt();
    r.Stop = q.value(7).toInt();
    r.Intervals = q.value(8).toInt();
    r.DispMode = q.value(9).toInt();
    r.RShown = q.value(10).toBool();
    r.XShown = q.value(11).toBool();
    r.Points = q.value(12).toInt();
    r.Label = q.value(13).toString();
    r.Note = q.value(14).toString();
    r.Source = q.value(15).toString();
    return r;
}

QString LikePattern(const QString &text)
{
    QString escaped = text;
    // The backslash is doubled first, so the escapes added for % and _ are not doubled again; for
    // example "50%_a" becomes "%50\%\_a%", matching those characters literally anywhere in the
    // column.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

// BEGIN IMMEDIATE takes the write lock at the start; any exception from work rolls back and is
// thrown again, and the rollback's own result is ignored so the first error is the one that
// propagates.
void Transaction(const QSqlDatabase &db, const std::function<void()> &work)
{
    Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        Exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace

TJournalReader::TJournalReader(const QString &path, bool readOnly) : FConn(path, readOnly)
{
}

std::vector<TSweepRow> TJournalReader::Page(const TJournalFilter &filter, qint64 beforeId, int limit) const
{
    QStringList where;
    QVariantList binds;
    // For the next page, pass the id of the last row of the previous one; ids shrink down a page.
    if (beforeId > 0) {
        where << QStringLiteral("id < ?");
        binds << beforeId;
    }
    const QString text = filter.Text.trimmed();
    if (!text.isEmpty()) {
        QStringList any{QStringLiteral("label LIKE ? ESCAPE '\\'"), QStringLiteral("note LIKE ? ESCAPE '\\'"),
                        QStringLiteral("strftime('%Y-%m-%d %H:%M', started_utc / 1000, 'unixepoch', 'localtime') "
                                       "LIKE ? ESCAPE '\\'")};
        binds << LikePattern(text) << LikePattern(text) << LikePattern(text);
        // Bands are tried only when there is text, and any of them matching is enough, beside the
        // text matches.
        for (const auto &[start, stop] : filter.Bands) {
            any << QStringLiteral("(start_hz <= ? AND stop_hz >= ?)");
            // A sweep overlaps a band when it starts at or below the band's stop and stops at or
            // above its start, hence stop is bound before start: band 7000000 to 7200000 Hz and
            // sweep 7100000 to 14000000 Hz give 7100000 <= 7200000 and 14000000 >= 7000000, a
            // match.
            binds << stop << start;
        }
        where << u'(' + any.join(QStringLiteral(" OR ")) + u')';
    }
    QSqlQuery q(FConn.Db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM sweeps %2 ORDER BY id DESC LIMIT ?")
                  .arg(QLatin1String(kRowColumns),
                       where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "))));
    for (const QVariant &v : binds)
        q.addBindValue(v);
    // The limit is bound last, after all the filter's values, to match the order of the
    // placeholders.
    q.addBindValue(limit);
    RunQuery(q);
    std::vector<TSweepRow> rows;
    while (q.next())
        rows.push_back(RowOf(q));
    return rows;
}

TRecordedSweep TJournalReader::Load(qint64 id) const
{
    TRecordedSweep s;
    QSqlQuery q(FConn.Db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1, c.xtal_hz, c.slope, c.zero_levels FROM sweeps"
                             " LEFT JOIN calibrations c ON c.id = sweeps.calibration_id WHERE sweeps.id = ?")
                  .arg(QLatin1String(kRowColumns)));
    q.addBindValue(id);
    RunQuery(q);
    if (!q.next())
        throw std::runtime_error(QStringLiteral("Sweep %1 is not in the journal").arg(id).toStdString());
    s.Row = RowOf(q);
    // With the LEFT JOIN a sweep without a calibration gives NULLs here, read as 0, 0.0 and no
    // bytes, so ZeroLevel keeps its defaults.
    s.Calibration.XTalFreq = q.value(16).toInt();
    s.Calibration.Slope = q.value(17).toDouble();
    const QByteArray levels = q.value(18).toByteArray();
    // The blob holds 4-byte little-endian values, the k-th at bytes 4k to 4k+3; the loop stops at
    // the array's size or at the last whole group, and a trailing part group is ignored; bytes 01
    // 00 00 00 give 1.
    for (size_t k = 0; k < s.Calibration.ZeroLevel.size() && qsizetype(k * 4 + 3) < levels.size(); ++k) {
        quint32 v = 0;
        for (int b = 0; b < 4; ++b)
            v |= quint32(quint8(levels[qsizetype(k * 4 + b)])) << (8 * b);
        s.Calibration.ZeroLevel[k] = qint32(v);
    }
    q.prepare(QStringLiteral("SELECT freq_hz, raw, raw_series FROM points WHERE sweep_id = ? ORDER BY idx"));
    q.addBindValue(id);
    RunQuery(q);
    while (q.next()) {
        TRawPoint p{q.value(0).toInt(), q.value(1).toInt(), std::nullopt};
        // raw_series is NULL when no series-resistor pass was recorded for that point.
        if (!q.value(2).isNull())
            p.RawSeries = q.value(2).toInt();
        s.Points.push_back(p);
    }
    q.prepare(QStringLiteral("SELECT freq_hz, return_loss, r, x FROM imported_points WHERE sweep_id = ? ORDER BY idx"));
    q.addBindValue(id);
    RunQuery(q);
    auto value = [&q](int column) {
        return q.value(column).isNull() ? std::nullopt : std::optional<double>(q.value(column).toDouble());
    };
    while (q.next())
        s.Imported.push_back(TImportedPoint{q.value(0).toDouble(), value(1), value(2), value(3)});
    return s;
}

void TJournalReader::SetText(const char *column, qint64 id, const QString &text)
{
    QSqlQuery q(FConn.Db());
    // The column name goes into the SQL text, not a bound value; its only callers pass "label" and
    // "note".
    q.prepare(QStringLiteral("UPDATE sweeps SET %1 = ? WHERE id = ?").arg(QLatin1String(column)));
    q.addBindValue(text);
    q.addBindValue(id);
    RunQuery(q);
}

void TJournalReader::SetLabel(qint64 id, const QString &label)
{
    SetText("label", id, label);
}

void TJournalReader::SetNote(qint64 id, const QString &note)
{
    SetText("note", id, note);
}

void TJournalReader::Delete(const std::vector<qint64> &ids)
{
    const QSqlDatabase &db = FConn.Db();
    // All in one transaction, so either every listed sweep goes or none; an id that is not there
    // deletes nothing.
    Transaction(db, [&] {
        QSqlQuery points(db), imported(db), sweeps(db);
        points.prepare(QStringLiteral("DELETE FROM points WHERE sweep_id = ?"));
        imported.prepare(QStringLiteral("DELETE FROM imported_points WHERE sweep_id = ?"));
        sweeps.prepare(QStringLiteral("DELETE FROM sweeps WHERE id = ?"));
        for (qint64 id : ids) {
            points.bindValue(0, id);
            RunQuery(points);
            imported.bindValue(0, id);
            RunQuery(imported);
            sweeps.bindValue(0, id);
            RunQuery(sweeps);
        }
        // Run once after the loop, this also removes calibrations that no sweep used before this
        // call.
        Exec(db, QStringLiteral("DELETE FROM calibrations WHERE id NOT IN"
                                " (SELECT calibration_id FROM sweeps WHERE calibration_id IS NOT NULL)"));
    });
}

} // namespace Vantrel
