// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's journal: single sweeps recorded as they run (complete,
// stopped, failed), the repeat mode's last complete cycle at its stop, and
// the journal's messages as a notice that does not block.
#include "FormRig.h"
#include "SimRig.h"

#include "GraphM.h"
#include "Journal.h"
#include "JournalReader.h"
#include "NoticeLabel.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Vantrel;

class TestSweepRecorder : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;

    TMainForm &OpenSimulator()
    {
        R->Files.Journal = R->Dir.path();
        TMainForm &f = R->Create();
        R->OpenAroundTheDip(20);
        return f;
    }

    // The journal's rows, newest first, once everything queued is written.
    std::vector<TSweepRow> Rows(TMainForm &f)
    {
        f.Journal()->WaitWritten();
        return TJournalReader(f.Journal()->Path(), false).Page({}, 0, 100);
    }

    static void CompareRaw(const std::vector<TRawPoint> &a, const std::vector<TRawPoint> &b)
    {
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].Freq, b[i].Freq);
            QCOMPARE(a[i].Raw, b[i].Raw);
            QCOMPARE(a[i].RawSeries, b[i].RawSeries);
        }
    }

private slots:
    void init() { R = std::make_unique<TFormRig>(); }
    void cleanup() { R.reset(); }

    // Without a journal folder nothing is kept (the other tests' windows).
    void noFolderNoJournal()
    {
        TMainForm &f = R->Create();
        QVERIFY(!f.Journal());
    }

    // A complete sweep, a stopped one and a failed one, each with the port,
    // firmware, settings and the raw readings the track holds.
    void singleSweeps()
    {
        TMainForm &f = OpenSimulator();
        f.SimLoadForm()->Choose(TSimLoadKind::Dipole);
        f.NewClick();
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));

        TCurve *main = nullptr;
        QTimer stopper;
        stopper.setInterval(0);
        connect(&stopper, &QTimer::timeout, this, [&] {
            TCurves &c = *f.GraphM->Curves();
            if (c.Count() == 6 && c.Items(3)->Count() >= 5) {
                main = c.Items(3);
                f.StopSweep();
                stopper.stop();
            }
        });
        stopper.start();
        f.NewClick();
        QVERIFY(main);

        f.Analyzer.Simulator()->Stop(); // the analyzer hangs up
        f.NewClick();
        QCOMPARE(R->Errors.size(), 1);

        const std::vector<TSweepRow> rows = Rows(f);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].Outcome, R->Errors.front());
        QCOMPARE(rows[1].Outcome, QString::fromLatin1(kJournalStopped));
        QCOMPARE(rows[2].Outcome, QString::fromLatin1(kJournalComplete));
        const TSweepRow &done = rows[2];
        QCOMPARE(done.Port, TMainForm::kSimulatorEntry);
        QVERIFY(!done.Firmware.isEmpty());
        QCOMPARE(done.Firmware, f.Analyzer.Firmware);
        QCOMPARE(done.Start, 6000000);
        QCOMPARE(done.Stop, 8000000);
        QCOMPARE(done.Intervals, 20);
        QVERIFY(done.RShown && done.XShown);
        QCOMPARE(done.Points, 21);

        const std::vector<TRecordedTrack> tracks = f.Readings().Tracks(*f.GraphM->Curves());
        QCOMPARE(tracks.size(), size_t(3));
        TJournalReader reader(f.Journal()->Path(), false);
        const TRecordedSweep complete = reader.Load(done.Id);
        QCOMPARE(complete.Calibration.Slope, f.CbData.Slope);
        CompareRaw(complete.Points, tracks[0].Record.Points);
        CompareRaw(reader.Load(rows[1].Id).Points, tracks[1].Record.Points);
    }

    // The repeat mode writes one sweep when it stops: its last complete cycle.
    void repeatModeLastCycle()
    {
        TMainForm &f = OpenSimulator();
        f.btnStartStopClick();
        QTRY_VERIFY_WITH_TIMEOUT(f.GraphM->Curves()->Count() >= 9, 20000);
        f.btnStartStopClick();
        QVERIFY(!f.Sweeps().Repeating());
        const std::optional<TTrackRecord> last = f.Readings().NewestComplete(*f.GraphM->Curves());
        QVERIFY(last);

        const std::vector<TSweepRow> rows = Rows(f);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].Outcome, QString::fromLatin1(kJournalComplete));
        QCOMPARE(rows[0].Points, 21);
        CompareRaw(TJournalReader(f.Journal()->Path(), false).Load(rows[0].Id).Points, last->Points);
    }

    // A file that is no journal: renamed aside, and the notice says so over
    // the graph until clicked.
    void noticeOfTheJournal()
    {
        R->Files.Journal = R->Dir.path();
        R->Write(R->Dir.filePath(QString::fromLatin1(TJournal::kFileName)), "not a database at all");
        TMainForm &f = R->Create();
        f.show();
        TNoticeLabel *notice = f.findChild<TNoticeLabel *>();
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QVERIFY2(notice->text().contains(QStringLiteral(".broken-")), qPrintable(notice->text()));
        QVERIFY(R->Errors.isEmpty());
        QTest::mouseClick(notice, Qt::LeftButton);
        QVERIFY(!notice->isVisible());
    }
};

QTEST_MAIN(TestSweepRecorder)
#include "TestSweepRecorder.moc"
