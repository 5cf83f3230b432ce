// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep journal: what a sweep's record holds, the history's queries,
// the schema migration, files that are no journal, a newer or busy journal,
// a full disk, and a recording program killed mid-sweep.
#include "ErrorOf.h"
#include "FileFaults.h"
#include "JournalRig.h"

#include <QDir>
#include <QSignalSpy>
#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace Vantrel;

namespace {

// Polls with QTRY_VERIFY until the journal has left the Opening mode, because opening finishes
// after the constructor has returned.
void WaitOpened(TJournal &j)
{
    QTRY_VERIFY(j.Mode() != TJournalMode::Opening);
}

// Path of the journal file directly inside the test folder.
QString JournalIn(const TFaultyFolder &f)
{
    return f.Path(QLatin1String(TJournal::kFileName));
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT
private slots:
    void recordsSweepsWhole()
    {
        TFaultyFolder folder(0);
        {
            // The journal lives at the given folder followed by kFileName, here in a subfolder of
            // the test folder.
            TJournal j(folder.Path("sub"));
            QCOMPARE(j.Path(), folder.Path("sub/") + TJournal::kFileName);
            // Three sweeps: 10 intervals with the series pass, 20 intervals stopped, and 5 with a
            // second calibration.
            RecordRigSweep(j, 10, true);
            RecordRigSweep(j, 20, false, "stopped");
            RecordRigSweep(j, 5, false, "Timeout while reading com port", RigCalibration(1));
            // Waits for the writer so that every sweep is on disk before the journal is destroyed
            // and the file is read.
            j.WaitWritten();
            QCOMPARE(j.Mode(), TJournalMode::Recording);
        }
        const QString path = folder.Path("sub/") + TJournal::kFileName;
        // Three sweeps but only two distinct calibrations, so only two calibration rows exist.
        QCOMPARE(RigCount(path, "calibrations"), 2); // stored once per distinct calibration
        TJournalReader r(path, false);
        // Page takes a filter, the id to continue after (0 starts with the newest) and a row
        // limit.
        const std::vector<TSweepRow> rows = r.Page({}, 0, 10);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].Outcome, QStringLiteral("Timeout while reading com port"));
        QCOMPARE(rows[1].Outcome, QStringLiteral("stopped"));
        // Rows come newest first, so the first sweep recorded is the last row.
        const TSweepRow &first = rows[2];
        QCOMPARE(first.Outcome, QStringLiteral("complete"));
        QCOMPARE(first.Port, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(first.Firmware, QStringLiteral("V1.3 Sim"));
        QCOMPARE(first.Start, 1000000);
        // Stop is start plus intervals times step: 1000000 + 10 * 10000.
        QCOMPARE(first.Stop, 1100000);
        QCOMPARE(first.Intervals, 10);
        QVERIFY(first.RShown && first.XShown);
        // Ten intervals give 11 points, counting both ends.
        QCOMPARE(first.Points, 11);
        QVERIFY(first.EndedUtc && *first.EndedUtc >= first.StartedUtc);
        // Start times are milliseconds since the epoch, taken when the sweep began, so within a
        // minute of now.
        QVERIFY(std::abs(first.StartedUtc - QDateTime::currentMSecsSinceEpoch()) < 60000);

        const TRecordedSweep s = r.Load(first.Id);
        QCOMPARE(s.Calibration, RigCalibration());
        QCOMPARE(s.Points.size(), size_t(11));
        for (qint32 i = 0; i <= 10; ++i) {
            QCOMPARE(s.Points[size_t(i)].Freq, 1000000 + i * 10000);
            QCOMPARE(s.Points[size_t(i)].Raw, RigRaw(0, i));
            // That sweep had the series pass, so each point carries the second raw count.
            QCOMPARE(s.Points[size_t(i)].RawSeries, std::optional<qint32>(RigRaw(1, i)));
        }
        QCOMPARE(r.Load(rows[0].Id).Calibration, RigCalibration(1));
        // The stopped sweep had no series pass, so its points hold no series count.
        QVERIFY(!r.Load(rows[1].Id).Points[0].RawSeries);
        // Loading an unknown id raises an error that names the id.
        QCOMPARE(ErrorOf([&] { r.Load(999); }), QStringLiteral("Sweep 999 is not in the journal"));
    }

    void importedSweepsKeepTheirValues()
    {
        TFaultyFolder folder(0);
        TImportedTrack track{QStringLiteral("antenna"), {}};
        // Points give frequency, return loss, R and X; the later points leave some empty to check
        // that the empties survive.
        track.Points.push_back({1.5e9, -12.25, 61.5, 20.0});
        track.Points.push_back({2.5e9, -std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt});
        track.Points.push_back({3.5e9, std::nullopt, 10.0, 0.0});
        TJournal j(folder.Path("."));
        j.BeginSweep({"COM3", "V1", 1000000, 2000000, 1, 0, false, false}, RigCalibration());
        j.AddReading(0, 0, 1000000, 5);
        // The import arrives between readings of a running sweep. It gets its own row, and the
        // sweep goes on collecting points.
        j.RecordImported(QStringLiteral("/data/antenna.s1p"), track); // while a sweep is recorded
        j.AddReading(0, 1, 2000000, 6);
        j.EndSweep(kJournalComplete);
        j.WaitWritten();

        TJournalReader r(j.Path(), false);
        const std::vector<TSweepRow> rows = r.Page({}, 0, 10);
        // The import got the higher id, so it is listed before the sweep although the sweep ended
        // later.
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1].Points, 2); // the sweep went on
        QCOMPARE(rows[1].Outcome, QStringLiteral("complete"));
        const TSweepRow &imp = rows[0];
        QCOMPARE(imp.Source, QStringLiteral("/data/antenna.s1p"));
        QCOMPARE(imp.Label, QStringLiteral("antenna"));
        QCOMPARE(imp.Outcome, QStringLiteral("imported"));
        QCOMPARE(imp.Points, 3);
        // Frequencies above the qint32 range are clamped to its maximum in the row's stop column.
        QCOMPARE(imp.Stop, std::numeric_limits<qint32>::max()); // 3.5 GHz does not fit the hertz column
        // R and X count as shown because at least one imported point has them.
        QVERIFY(imp.RShown && imp.XShown);
        const TRecordedSweep back = r.Load(imp.Id);
        // An imported row keeps no raw points; its values come back in Imported.
        QVERIFY(back.Points.empty());
        QCOMPARE(back.Imported.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(back.Imported[i].Freq, track.Points[i].Freq);
            QCOMPARE(back.Imported[i].ReturnLoss, track.Points[i].ReturnLoss);
            QCOMPARE(back.Imported[i].R, track.Points[i].R);
            QCOMPARE(back.Imported[i].X, track.Points[i].X);
        }
        // Deleting the import must also remove its imported points.
        r.Delete({imp.Id});
        QCOMPARE(RigCount(j.Path(), "imported_points"), 0);
    }

    void historyQueries()
    {
        TFaultyFolder folder(0);
        TJournal j(folder.Path("."));
        // Twenty sweeps span 7.00 to 7.02 MHz, and the last five, ids 21 to 25, span 14.00 to
        // 14.02 MHz.
        for (int k = 0; k < 25; ++k)
            RecordRigSweep(j, 2, false, "complete", RigCalibration(), k < 20 ? 7000000 : 14000000);
        j.WaitWritten();
        TJournalReader r(j.Path(), false);

        // Newest first, page after page.
        const std::vector<TSweepRow> page1 = r.Page({}, 0, 10);
        QCOMPARE(page1.size(), size_t(10));
        QVERIFY(page1.front().Id > page1.back().Id);
        // The second page continues after page 1's last id, and page 3 after page 2's last id, so
        // 10 + 10 + 5 rows.
        const std::vector<TSweepRow> page3 = r.Page({}, r.Page({}, page1.back().Id, 10).back().Id, 10);
        QCOMPARE(page3.size(), size_t(5));
        // Ids start at 1, and the last page ends with the oldest.
        QCOMPARE(page3.back().Id, 1);

        r.SetLabel(3, QStringLiteral("Dipole 100%"));
        r.SetNote(4, QStringLiteral("after rain"));
        r.SetLabel(5, QStringLiteral("Dipole 1000"));
        auto ids = [&](const TJournalFilter &f) {
            QList<qint64> out;
            for (const TSweepRow &row : r.Page(f, 0, 100))
                out << row.Id;
            return out;
        };
        // Label matching ignores case, and results come newest first.
        QCOMPARE(ids({QStringLiteral("dipole"), {}}), (QList<qint64>{5, 3}));
        // "%" is matched literally, so "Dipole 1000" is not found by "100%".
        QCOMPARE(ids({QStringLiteral("100%"), {}}), QList<qint64>{3}); // % is no wildcard
        // Notes are searched too, also without regard to case.
        QCOMPARE(ids({QStringLiteral("RAIN"), {}}), QList<qint64>{4});
        const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
        // Today's local date in yyyy-MM-dd matches every sweep, as all were started now.
        QCOMPARE(ids({today, {}}).size(), 25);
        // "20 m" named by the filter: 13.9 .. 14.45 MHz overlaps the last five sweeps.
        QCOMPARE(ids({QStringLiteral("20 m"), {{13900000, 14450000}}}), (QList<qint64>{25, 24, 23, 22, 21}));
        // A filter matching nothing gives an empty list, not an error.
        QCOMPARE(ids({QStringLiteral("nothing"), {}}), QList<qint64>{});

        r.Delete({3, 25});
        QCOMPARE(ids({}).size(), 23);
        // Deleting a sweep also deletes its points.
        QCOMPARE(RigCount(j.Path(), "points WHERE sweep_id IN (3, 25)"), 0);
        // The shared calibration stays while other sweeps still use it.
        QCOMPARE(RigCount(j.Path(), "calibrations"), 1);
        const QList<qint64> rest = ids({});
        r.Delete(std::vector<qint64>(rest.begin(), rest.end()));
        // Once no sweep refers to the calibration, it is removed too.
        QCOMPARE(RigCount(j.Path(), "calibrations"), 0); // unused now
    }

    void migratesVersion1()
    {
        TFaultyFolder folder(0);
        {
            // A journal as the first version wrote it: no label, no note.
            TSqlConnection c(JournalIn(folder), false);
            // Builds the version-1 schema by hand: sweeps without label or note columns, one sweep
            // with two points, and user_version 1.
            for (const char *sql : {
                     "CREATE TABLE calibrations(id INTEGER PRIMARY KEY, xtal_hz INTEGER NOT NULL, slope REAL NOT NULL,"
                     " zero_levels BLOB NOT NULL, UNIQUE(xtal_hz, slope, zero_levels))",
                     "CREATE TABLE sweeps(id INTEGER PRIMARY KEY, started_utc INTEGER NOT NULL, ended_utc INTEGER,"
                     " outcome TEXT, port TEXT NOT NULL, firmware TEXT NOT NULL, start_hz INTEGER NOT NULL,"
                     " stop_hz INTEGER NOT NULL, intervals INTEGER NOT NULL, disp_mode INTEGER NOT NULL,"
                     " r_shown INTEGER NOT NULL, x_shown INTEGER NOT NULL,"
                     " calibration_id INTEGER REFERENCES calibrations(id), point_count INTEGER NOT NULL DEFAULT 0)",
                     "CREATE TABLE points(sweep_id INTEGER NOT NULL, idx INTEGER NOT NULL, freq_hz INTEGER NOT NULL,"
                     " raw INTEGER NOT NULL, raw_series INTEGER, PRIMARY KEY(sweep_id, idx)) WITHOUT ROWID",
                     "INSERT INTO sweeps VALUES(1, 1700000000000, 1700000001000, 'complete', 'COM1', 'V1', 1000000,"
                     " 2000000, 1, 2, 0, 0, NULL, 2)",
                     "INSERT INTO points VALUES(1, 0, 1000000, 400, NULL), (1, 1, 2000000, 410, NULL)",
                     "PRAGMA user_version = 1"})
                Exec(c.Db(), QLatin1String(sql));
        }
        // Opening this journal must migrate it in place before recording.
        TJournal j(folder.Path("."));
        QSignalSpy messages(&j, &TJournal::Message);
        RecordRigSweep(j, 3, false);
        j.WaitWritten();
        QCOMPARE(j.Mode(), TJournalMode::Recording);
        // The schema version reads 2 after the migration.
        QCOMPARE(RigCount(j.Path(), "pragma_user_version WHERE user_version = 2"), 1);
        TJournalReader r(j.Path(), false);
        const std::vector<TSweepRow> rows = r.Page({}, 0, 10);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1].Port, QStringLiteral("COM1"));
        // The migrated row gets an empty label.
        QCOMPARE(rows[1].Label, QString());
        QCOMPARE(r.Load(1).Points.size(), size_t(2));
        r.SetNote(1, QStringLiteral("old one"));
        // A note set on the migrated row is found by the search, so the new column works on old
        // rows.
        QCOMPARE(r.Page({QStringLiteral("old"), {}}, 0, 10).at(0).Id, 1);
        // The migration raises no message.
        QCOMPARE(messages.count(), 0);
    }

    void newerJournalOpensReadOnly()
    {
        TFaultyFolder folder(0);
        {
            TJournal j(folder.Path("."));
            RecordRigSweep(j, 3, false);
        }
        {
            TSqlConnection c(JournalIn(folder), false);
            // Sets a schema version one above what this program knows.
            Exec(c.Db(), QStringLiteral("PRAGMA user_version = %1").arg(kJournalSchemaVersion + 1));
        }
        // The bytes before reopening, to prove later that nothing was written.
        const QByteArray before = ReadAll(JournalIn(folder));
        TJournal j(folder.Path("."));
        QSignalSpy messages(&j, &TJournal::Message);
        RecordRigSweep(j, 3, false);
        j.WaitWritten();
        // An unknown newer schema leaves the journal read-only, and sweeps are dropped.
        QCOMPARE(j.Mode(), TJournalMode::ReadOnly);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Journal %1 is of a newer version of the program: opened "
                                                           "read-only, sweeps are not recorded")
                                                .arg(JournalIn(folder)));
        // The file is byte-for-byte unchanged, although a sweep was recorded into the journal.
        QCOMPARE(ReadAll(JournalIn(folder)), before);
        // A read-only reader still sees the one sweep recorded before the version bump.
        QCOMPARE(TJournalReader(j.Path(), true).Page({}, 0, 10).size(), size_t(1));
    }

    void secondInstanceRecordsNothing()
    {
        TFaultyFolder folder(0);
        TJournal first(folder.Path("."));
        // The first journal must finish opening, and so hold the lock, before the second one
        // tries.
        WaitOpened(first);
        TJournal second(folder.Path("."));
        QSignalSpy messages(&second, &TJournal::Message);
        RecordRigSweep(second, 3, false);
        second.WaitWritten();
        // The second journal finds the lock taken and records nothing.
        QCOMPARE(second.Mode(), TJournalMode::NotRecording);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(),
                 QStringLiteral("Journal not written: another running Vantrel records into %1").arg(JournalIn(folder)));
        RecordRigSweep(first, 3, false);
        first.WaitWritten();
        // Only the first journal's sweep is in the file.
        QCOMPARE(RigCount(first.Path(), "sweeps"), 1);
    }

    void unwritableFolderRecordsNothing()
    {
        TFaultyFolder folder(TFaultyFolder::NoNewFiles);
        // Skips when the folder cannot be made unwritable here; Start returns the reason.
        if (const QString why = folder.Start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        TJournal j(folder.Path("."));
        QSignalSpy messages(&j, &TJournal::Message);
        RecordRigSweep(j, 3, false);
        j.WaitWritten();
        QCOMPARE(j.Mode(), TJournalMode::NotRecording);
        QTRY_COMPARE(messages.count(), 1);
        // The message names the lock file next to the journal, the file it could not create.
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Journal not written: cannot create %1.lock").arg(JournalIn(folder)));
        // Nothing at all was created in the folder.
        QCOMPARE(folder.Files(), QStringList());
    }

    void brokenFileIsRenamedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "text";
        QTest::newRow("another program's database") << "foreign";
        QTest::newRow("damaged journal") << "damaged";
    }

    void brokenFileIsRenamedAside()
    {
        QFETCH(QString, kind);
        TFaultyFolder folder(0);
        const QString path = JournalIn(folder);
        if (kind == "text") {
            // Two hundred copies of a text block give a file of several kilobytes that is no
            // database.
            QVERIFY(folder.Put(TJournal::kFileName, QByteArray("[Settings]\nthis is no database\n").repeated(200)));
        } else if (kind == "foreign") {
            TSqlConnection c(path, false);
            // A valid SQLite file whose only table belongs to some other program.
            Exec(c.Db(), QStringLiteral("CREATE TABLE contacts(name TEXT)"));
        } else {
            {
                TJournal j(folder.Path("."));
                // Four sweeps of 301 points in two passes make the file larger than six 4096-byte
                // blocks.
                for (int k = 0; k < 4; ++k)
                    RecordRigSweep(j, 300, true);
            }
            QFile f(path);
            QVERIFY(f.size() > 6 * 4096);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites three 4096-byte blocks from the third one on. The first two blocks stay
            // intact, so the file still opens as a database, but its data are damaged.
            f.seek(2 * 4096);
            f.write(QByteArray(3 * 4096, '\x5A'));
        }
        // The broken file's bytes, to compare with the renamed copy.
        const QByteArray old = ReadAll(path);

        TJournal j(folder.Path("."));
        QSignalSpy messages(&j, &TJournal::Message);
        RecordRigSweep(j, 3, false);
        j.WaitWritten();
        // After the rename, a fresh journal is started and records normally.
        QCOMPARE(j.Mode(), TJournalMode::Recording);
        QTRY_COMPARE(messages.count(), 1);
        // Exactly one renamed file, matching *.broken-*.
        const QStringList broken = QDir(folder.Path(".")).entryList({QStringLiteral("*.broken-*")}, QDir::Files);
        QCOMPARE(broken.size(), 1);
        QCOMPARE(ReadAll(folder.Path(broken[0])), old); // nothing is lost
        const QString line = messages[0][0].toString();
        QVERIFY2(line.startsWith(QStringLiteral("Journal %1 is damaged or not a journal (").arg(path)), qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral("): renamed to %1, a new journal started").arg(folder.Path(broken[0]))),
                 qPrintable(line));
        // The reason inside the parentheses stays on one line.
        QVERIFY(!line.contains(u'\n'));
        // The new journal holds only the sweep recorded after the rename.
        QCOMPARE(RigCount(path, "sweeps"), 1);
    }

    void fullDiskFailsOnceAndStaysConsistent()
    {
        // Room for the journal, its write-ahead log and its shared index.
        QTemporaryDir dir;
        // A 512 KiB mount; the test skips where it cannot be mounted.
        TSmallDisk disk(dir.path(), "512k");
        if (!disk.Mounted())
            QSKIP("no full disk here: mounting a small tmpfs needs privileges");
        // The writer thread starts here, inside the small disk's mount namespace.
        TJournal j(dir.path());
        QSignalSpy messages(&j, &TJournal::Message);
        RecordRigSweep(j, 10, true);
        j.WaitWritten();
        // The first sweep fits before the disk is filled.
        QCOMPARE(RigCount(j.Path(), "sweeps"), 1);
        QVERIFY(disk.Fill());

        // Many batches fail, one line says so.
        RecordRigSweep(j, 1000, true);
        // Two 1000-interval sweeps with series passes fail batch after batch on the full disk.
        RecordRigSweep(j, 1000, true);
        j.WaitWritten();
        // Many failed writes give exactly one message.
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages[0][0].toString(), QStringLiteral("Journal not written: database or disk is full"));

        // Removing the filler frees space, so writing can succeed again.
        QVERIFY(QFile::remove(dir.filePath("filler")));
        RecordRigSweep(j, 20, false, "stopped");
        j.WaitWritten();
        // A short wait lets any late message arrive; the count must stay at one once writes
        // succeed.
        QTest::qWait(50);
        QCOMPARE(messages.count(), 1);

        TSqlConnection c(j.Path(), true);
        // After the failures, SQLite's integrity check must still report ok.
        QCOMPARE(CheckIntegrity(c.Db()), QStringLiteral("ok"));
        TJournalReader r(j.Path(), false);
        const std::vector<TSweepRow> rows = r.Page({}, 0, 10);
        // At least the first and the last sweep are present; the failed sweeps may or may not have
        // rows.
        QVERIFY(rows.size() >= 2);
        QCOMPARE(rows.front().Outcome, QStringLiteral("stopped"));
        // The last sweep, 20 intervals without series, holds 21 points.
        QCOMPARE(rows.front().Points, 21);
        // The first sweep holds 11 points, 10 intervals plus one.
        QCOMPARE(rows.back().Points, 11);
        for (const TSweepRow &row : rows) // whatever is there is a whole prefix
            QCOMPARE(qsizetype(r.Load(row.Id).Points.size()), qsizetype(row.Points));

        // A new run of failures says so again.
        QVERIFY(disk.Fill());
        // After a success, a new failure run counts as new.
        RecordRigSweep(j, 1000, true);
        j.WaitWritten();
        // A second message, for the second run of failures.
        QTRY_COMPARE(messages.count(), 2);
    }

    void killedMidSweepKeepsCommittedPoints()
    {
        TFaultyFolder folder(0);
        QProcess child;
        // JOURNAL_CHILD is the path of the recording program, which prints a line after each
        // commit.
        child.start(QStringLiteral(JOURNAL_CHILD), {folder.Path(".")});
        QVERIFY(child.waitForStarted());
        int committed = 0;
        // Waits up to 20 seconds in all for 500 committed points.
        QDeadlineTimer deadline(20000);
        while (committed < 500 && !deadline.hasExpired()) {
            // Stops waiting when no whole line arrives before the deadline.
            if (!child.canReadLine() && !child.waitForReadyRead(int(deadline.remainingTime())))
                break;
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                // Ten characters skip "committed " to leave the point count.
                if (line.startsWith("committed "))
                    committed = line.mid(10).toInt();
            }
        }
        // On failure, the child's standard error is shown.
        QVERIFY2(committed >= 500, qPrintable(child.readAllStandardError()));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        // SIGKILL ends the child without cleanup, so Qt reports a crash exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QString path = JournalIn(folder);
        {
            TSqlConnection c(path, false);
            // The file left by the killed process passes SQLite's integrity check.
            QCOMPARE(CheckIntegrity(c.Db()), QStringLiteral("ok"));
        }
        TJournalReader r(path, false);
        const std::vector<TSweepRow> rows = r.Page({}, 0, 10);
        QCOMPARE(rows.size(), size_t(1));
        // The sweep never ended, so it has no end time and no outcome.
        QVERIFY(!rows[0].EndedUtc);
        QVERIFY(rows[0].Outcome.isEmpty());
        // More points may have been committed after the last line read, hence at least, not equal.
        QVERIFY(rows[0].Points >= committed);
        const TRecordedSweep s = r.Load(rows[0].Id);
        // The stored points agree with the row's count.
        QCOMPARE(qsizetype(s.Points.size()), qsizetype(rows[0].Points));
        for (qint32 i = 0; i < qint32(s.Points.size()); ++i)
            QCOMPARE(s.Points[size_t(i)].Raw, RigRaw(0, i));

        // The dead program's lock does not keep the next one from recording.
        TJournal next(folder.Path("."));
        // The lock of the dead process must not block a new journal.
        RecordRigSweep(next, 3, false);
        next.WaitWritten();
        QCOMPARE(next.Mode(), TJournalMode::Recording);
        // The new sweep is stored beside the interrupted one.
        QCOMPARE(RigCount(path, "sweeps"), 2);
    }
};

// The journal tests need no GUI, so they run under a core application.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
