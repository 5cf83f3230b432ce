// SPDX-License-Identifier: GPL-3.0-or-later
#include "Journal.h"

#include "JournalSql.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <chrono>

namespace Vantrel {

namespace {

// The longest a reading waits in the queue before it is committed.
constexpr auto kBatchPause = std::chrono::milliseconds(100);

// Each ZeroLevel value becomes 4 bytes, least significant first. For example, 0x01020304 becomes
// 04 03 02 01.
QByteArray LevelsBlob(const TCalibrationData &cb)
{
    QByteArray blob;
    blob.reserve(int(cb.ZeroLevel.size() * 4));
    for (qint32 v : cb.ZeroLevel)
        for (int b = 0; b < 4; ++b)
            blob += char((quint32(v) >> (8 * b)) & 0xFF); // little-endian, whatever the machine
    return blob;
}

qint64 CalibrationId(const QSqlDatabase &db, const TCalibrationData &cb)
{
    QSqlQuery q(db);
    // The insert may be ignored. The SELECT then finds the matching row by all three values, so a
    // known calibration returns its existing id.
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO calibrations(xtal_hz, slope, zero_levels) VALUES(?, ?, ?)"));
    q.addBindValue(cb.XTalFreq);
    q.addBindValue(cb.Slope);
    q.addBindValue(LevelsBlob(cb));
    RunQuery(q);
    q.prepare(QStringLiteral("SELECT id FROM calibrations WHERE xtal_hz = ? AND slope = ? AND zero_levels = ?"));
    q.addBindValue(cb.XTalFreq);
    q.addBindValue(cb.Slope);
    q.addBindValue(LevelsBlob(cb));
    RunQuery(q);
    // A missing row throws runtime_error, which makes Write roll back the whole batch.
    if (!q.next())
        throw std::runtime_error("calibration not stored");
    return q.value(0).toLongLong();
}

} // namespace

TJournal::TJournal(const QString &folder, QObject *parent)
    : QObject(parent), FPath(QDir::cleanPath(QDir(folder).filePath(QLatin1String(kFileName))))
{
    // The folder is created before the writer thread starts, because that thread opens the journal
    // file inside it.
    QDir().mkpath(folder);
    FThread = std::thread([this] { Run(); });
}

TJournal::~TJournal()
{
    {
        // FQuit is set under the lock so the writer's wait predicate sees it.
        std::lock_guard lock(FLock);
        FQuit = true;
    }
    FWake.notify_one();
    // join waits until the writer has drained the queue; its loop breaks only when quitting with
    // an empty queue.
    FThread.join();
}

void TJournal::Post(std::function<void()> &&signal)
{
    // Through the owner's event queue: whoever connects right after making
    // the journal still hears what the writer says at once.
    QMetaObject::invokeMethod(this, std::move(signal), Qt::QueuedConnection);
}

void TJournal::Push(TCommand &&c, bool wake)
{
    {
        std::lock_guard lock(FLock);
        // FPushed counts every command ever pushed; WaitWritten compares it with FDone.
        FQueue.push_back(std::move(c));
        ++FPushed;
        // A full batch of kBatchReadings wakes the writer even when the command itself is not
        // urgent.
        wake = wake || FQueue.size() >= kBatchReadings;
        // FUrgent stays set until the writer takes the queue, so the writer's wait ends even if no
        // notify reaches it.
        FUrgent = FUrgent || wake;
    }
    if (wake)
        FWake.notify_one();
}

void TJournal::BeginSweep(const TJournalSweep &sweep, const TCalibrationData &cb)
{
    // BeginSweep is not urgent: the sweep row is written with the first batch of its readings.
    Push(TBegin{sweep, cb, QDateTime::currentMSecsSinceEpoch()}, false);
}

void TJournal::AddReading(int pass, qint32 index, qint32 freq, qint32 raw)
{
    Push(TReading{pass, index, freq, raw}, false);
}

void TJournal::EndSweep(const QString &outcome)
{
    // EndSweep wakes the writer at once, so the sweep is closed without waiting out the pause.
    Push(TEnd{outcome, QDateTime::currentMSecsSinceEpoch()}, true);
}

void TJournal::RecordImported(const QString &source, const TImportedTrack &track)
{
    Push(TImport{source, track, QDateTime::currentMSecsSinceEpoch()}, true);
}

void TJournal::WaitWritten()
{
    std::unique_lock lock(FLock);
    // The target is the count pushed so far; commands pushed later are not waited for.
    const quint64 target = FPushed;
    FUrgent = true;
    FWake.notify_one();
    // FDone advances for every command taken, whether written, skipped or lost to a failure, so
    // this wait ends even when writing fails.
    FIdle.wait(lock, [&] { return FDone >= target; });
}

void TJournal::Run()
{
    FInstanceLock = std::make_unique<QLockFile>(FPath + QStringLiteral(".lock"));
    // A lock left by a running process is never treated as stale.
    FInstanceLock->setStaleLockTime(0); // only a dead owner's lock is stale
    TJournalOpening opening;
    // tryLock(0) returns at once; if another process holds the lock, the journal does not record.
    if (FInstanceLock->tryLock(0)) {
        opening = OpenJournalToRecord(FPath);
    } else {
        opening.Mode = TJournalMode::NotRecording;
        opening.Notice = FInstanceLock->error() == QLockFile::LockFailedError
                             ? QStringLiteral("Journal not written: another running Vantrel records into %1").arg(FPath)
                             : QStringLiteral("Journal not written: cannot create %1.lock").arg(FPath);
    }
    // The connection is kept only in Recording mode; with none, Run still drains and counts the
    // queue.
    FConn = opening.Mode == TJournalMode::Recording ? std::move(opening.Connection) : nullptr;
    opening.Connection.reset();
    FMode = opening.Mode;
    // Opened is always posted, and a message follows only when opening gave a notice.
    Post([this] { emit Opened(); });
    if (!opening.Notice.isEmpty())
        Post([this, line = opening.Notice] { emit Message(line); });

    std::unique_lock lock(FLock);
    while (true) {
        // The writer waits at most kBatchPause, or until a command is urgent or quit is set. A
        // timeout with an empty queue just loops.
        FWake.wait_for(lock, kBatchPause, [this] { return FQuit || FUrgent; });
        std::vector<TCommand> batch;
        // The queue is swapped out under the lock, so producers keep pushing while the batch is
        // written without it.
        batch.swap(FQueue);
        FUrgent = false;
        // Quit is read under the lock, in the same step that took the batch.
        const bool quit = FQuit;
        lock.unlock();
        if (!batch.empty() && FConn)
            Write(batch);
        lock.lock();
        FDone += batch.size();
        FIdle.notify_all();
        // The loop stops only after a pass that saw quit and left the queue empty; commands pushed
        // during the last write get one more pass.
        if (quit && FQueue.empty())
            break;
    }
    lock.unlock();
    FConn.reset();
    FInstanceLock.reset();
}

void TJournal::Write(const std::vector<TCommand> &batch)
{
    const QSqlDatabase &db = FConn->Db();
    // These values are saved so a failed batch can restore the sweep and calibration state to what
    // the database still holds.
    const qint64 sweepBefore = FSweepId;
    const int pointsBefore = FPoints;
    const qint64 calibrationIdBefore = FCalibrationId;
    const TCalibrationData calibrationBefore = FCalibration;
    const bool dropBefore = FDropRest;
    bool begunHere = false;
    bool wrote = false;
    qint64 touched = 0;
    try {
        // The whole batch is one IMMEDIATE transaction, so it commits entirely or not at all.
        Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery point(db), series(db);
        point.prepare(QStringLiteral("INSERT INTO points(sweep_id, idx, freq_hz, raw) VALUES(?, ?, ?, ?)"));
        // Pass 0 inserts a point row; later passes overwrite raw_series on the row with the same
        // sweep and index.
        series.prepare(QStringLiteral("UPDATE points SET raw_series = ? WHERE sweep_id = ? AND idx = ?"));
        for (const TCommand &c : batch) {
            if (const auto *b = std::get_if<TBegin>(&c)) {
                // The calibration id is looked up only when the calibration differs from the last
                // one, or when there is none yet.
                if (FCalibrationId == 0 || !(b->Cb == FCalibration)) {
                    FCalibrationId = CalibrationId(db, b->Cb);
                    FCalibration = b->Cb;
                }
                QSqlQuery q(db);
                q.prepare(QStringLiteral(
                    "INSERT INTO sweeps(started_utc, port, firmware, start_hz, stop_hz, intervals, disp_mode,"
                    " r_shown, x_shown, calibration_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                const TJournalSweep &s = b->Sweep;
                for (const QVariant &v : {QVariant(b->Utc), QVariant(s.Port), QVariant(s.Firmware), QVariant(s.Start),
                                          QVariant(s.Stop), QVariant(s.Intervals), QVariant(s.DispMode),
                                          QVariant(int(s.RShown)), QVariant(int(s.XShown)), QVariant(FCalibrationId)})
                    q.addBindValue(v);
                RunQuery(q);
                FSweepId = q.lastInsertId().toLongLong();
                FPoints = 0;
                FDropRest = false;
                begunHere = true;
                wrote = true;
                touched = FSweepId;
            } else if (const auto *r = std::get_if<TReading>(&c)) {
                // Readings are skipped when no sweep is open or when the rest of a sweep is being
                // dropped.
                if (FSweepId == 0 || FDropRest)
                    continue;
                QSqlQuery &q = r->Pass == 0 ? point : series;
                if (r->Pass == 0) {
                    q.bindValue(0, FSweepId);
                    q.bindValue(1, r->Index);
                    q.bindValue(2, r->Freq);
                    q.bindValue(3, r->Raw);
                    // FPoints is the highest index plus one. For example, indices 0 to 9 give 10,
                    // whatever their order.
                    FPoints = std::max(FPoints, r->Index + 1);
                } else {
                    q.bindValue(0, r->Raw);
                    q.bindValue(1, FSweepId);
                    q.bindValue(2, r->Index);
                }
                RunQuery(q);
                wrote = true;
            } else if (const auto *imp = std::get_if<TImport>(&c)) {
                WriteImport(*imp);
                wrote = true;
            } else if (const auto *e = std::get_if<TEnd>(&c)) {
                if (FSweepId == 0)
                    continue;
                QSqlQuery q(db);
                q.prepare(QStringLiteral("UPDATE sweeps SET ended_utc = ?, outcome = ?, point_count = ? WHERE id = ?"));
                q.addBindValue(e->Utc);
                q.addBindValue(e->Outcome);
                q.addBindValue(FPoints);
                q.addBindValue(FSweepId);
                RunQuery(q);
                touched = FSweepId;
                // FPoints is kept after the End, so Committed below reports the ended sweep's
                // count.
                FSweepId = 0;
                wrote = true;
            }
        }
        // A sweep still open at the end of the batch gets its point_count updated, so each commit
        // shows how far it has come.
        if (FSweepId != 0) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE sweeps SET point_count = ? WHERE id = ?"));
            q.addBindValue(FPoints);
            q.addBindValue(FSweepId);
            RunQuery(q);
            touched = FSweepId;
        }
        Exec(db, QStringLiteral("COMMIT"));
        // A batch of readings that were all dropped wrote nothing: it ends
        // no run of failures.
        if (wrote)
            FFailing = false;
        // Committed carries the last sweep row this batch touched and FPoints at commit time.
        if (touched != 0)
            Post([this, touched, points = FPoints] { emit Committed(touched, points); });
    } catch (const std::runtime_error &e) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        // What the batch did is gone; the record of a sweep begun before it
        // stays a clean prefix: its later readings are not written.
        FCalibrationId = calibrationIdBefore;
        FCalibration = calibrationBefore;
        if (begunHere) {
            // The sweep's row was rolled back, so with FSweepId 0 its remaining readings and End
            // are skipped.
            FSweepId = 0;
        } else {
            FSweepId = sweepBefore;
            FPoints = pointsBefore;
            FDropRest = dropBefore || sweepBefore != 0;
        }
        // Only the first failure in a run is reported; FFailing is cleared once a batch actually
        // writes.
        if (!FFailing)
            Post([this, line = QStringLiteral("Journal not written: %1").arg(QString::fromUtf8(e.what()))] {
                emit Message(line);
            });
        FFailing = true;
    }
}

qint64 TJournal::WriteImport(const TImport &import)
{
    const QSqlDatabase &db = FConn->Db();
    const std::vector<TImportedPoint> &points = import.Track.Points;
    double lo = 0, hi = 0;
    bool anyR = false, anyX = false;
    for (size_t i = 0; i < points.size(); ++i) {
        // These track the lowest and highest frequency; an empty track leaves both at 0.
        lo = i == 0 ? points[i].Freq : std::min(lo, points[i].Freq);
        hi = i == 0 ? points[i].Freq : std::max(hi, points[i].Freq);
        anyR = anyR || points[i].R.has_value();
        anyX = anyX || points[i].X.has_value();
    }
    // Frequencies are clamped into the qint32 range. For example, 3e9 Hz is stored as 2147483647.
    auto hz = [](double f) { return qint32(std::clamp(f, 0.0, 2147483647.0)); };
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO sweeps(started_utc, ended_utc, outcome, port, firmware, start_hz, stop_hz, intervals, disp_mode,"
        " r_shown, x_shown, point_count, label, source) VALUES(?, ?, ?, '', '', ?, ?, ?, 0, ?, ?, ?, ?, ?)"));
    // The intervals column is the point count minus one, floored at 0 for an empty track.
    for (const QVariant &v : {QVariant(import.Utc), QVariant(import.Utc), QVariant(QLatin1String(kSweepImported)),
                              QVariant(hz(lo)), QVariant(hz(hi)), QVariant(qMax(0, int(points.size()) - 1)),
                              QVariant(int(anyR)), QVariant(int(anyX)), QVariant(int(points.size())),
                              QVariant(import.Track.Name), QVariant(import.Source)})
        q.addBindValue(v);
    RunQuery(q);
    const qint64 id = q.lastInsertId().toLongLong();
    // A missing value is bound as a null of type double.
    auto value = [](const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>()); };
    q.prepare(QStringLiteral("INSERT INTO imported_points(sweep_id, idx, freq_hz, return_loss, r, x) VALUES(?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < points.size(); ++i) {
        q.bindValue(0, id);
        q.bindValue(1, qint64(i));
        q.bindValue(2, points[i].Freq);
        q.bindValue(3, value(points[i].ReturnLoss));
        q.bindValue(4, value(points[i].R));
        q.bindValue(5, value(points[i].X));
        // Each point is its own insert inside the batch's transaction, so a failure here rolls
        // back the whole import.
        RunQuery(q);
    }
    return id;
}

} // namespace Vantrel
