// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat mode through the main window over the simulator: Start/Stop and
// what is locked meanwhile, tuning while it runs, errors shown, and closing
// the window mid-run.
#include "FormRig.h"
#include "SimRig.h"
#include "WaitFor.h"

#include "ExchangeGuard.h"
#include "GraphM.h"
#include "RepThread.h"
#include "TracksForm.h"

#include "FreqRangeBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTableView>
#include <QtTest>

class TestRepeatForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;

    TMainForm &OpenSimulator(bool paced)
    {
        TMainForm &f = R->Create();
        f.Analyzer.SimOptions.Paced = paced;
        R->OpenCalibrated();
        f.Settings.range_points = 20;
        f.Settings.R_vis = f.Settings.X_vis = true;
        return f;
    }

private slots:
    void init() { R = std::make_unique<TFormRig>(); }
    void cleanup() { R.reset(); }

    void startLocksTheCommandsUntilStop()
    {
        TMainForm &f = OpenSimulator(false);
        f.btnStartStopClick();
        QCOMPARE(f.btnStartStop->text(), QStringLiteral("Stop"));
        QVERIFY(f.Sweeps().Repeating());
        for (QWidget *w : std::initializer_list<QWidget *>{f.runButton, f.newButton, f.openButton,
                                                           f.calibrationButton, f.portComboBox})
            QVERIFY(!w->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{f.btnStartStop, f.btnClearAll, f.btnKeepLast,
                                                           f.btnDispMode, f.gbFreqRange->btnFreqRangeOK})
            QVERIFY(w->isEnabled());
        QVERIFY(WaitFor([&] { return f.GraphM->Curves()->Count() >= 15; }));

        // Refused when reached anyway: no second exchange.
        f.RunClick();
        f.NewClick();
        f.OpenClick();
        QVERIFY(f.Analyzer.IsOpen());
        QVERIFY(f.GraphM->Curves()->Count() >= 12);

        f.btnStartStopClick();
        QVERIFY(!f.Sweeps().Repeating());
        QCOMPARE(f.btnStartStop->text(), QStringLiteral("Start"));
        QVERIFY(f.runButton->isEnabled());
        QVERIFY(!Vantrel::ExchangeBusy());
        const int n = f.GraphM->Curves()->Count();
        QVERIFY(n == 12 || n == 15);
        QVERIFY(R->Errors.isEmpty());
        // The analyzer answers the next command with its own reply.
        f.NewClick();
        QVERIFY2(R->Errors.isEmpty(), qPrintable(R->Errors.join(u'|')));
        QCOMPARE(f.GraphM->Curves()->Items(f.GraphM->Curves()->Count() - 3)->Count(), 21);
    }

    // Display mode, R and X, Clear, Keep last and the range while the repeat
    // mode runs: it never stops by itself, each new cycle sweeps as the
    // settings then say, and the range waits for the next Start.
    void tuningWhileItRuns()
    {
        TMainForm &f = OpenSimulator(false);
        f.Settings.range_start = 1000000;
        f.Settings.range_stop = 2000000;
        TCurves &c = *f.GraphM->Curves();
        const auto repeating = [&] { return f.Sweeps().Repeating() && R->Errors.isEmpty(); };
        // n full tracks of the given curves each, all with the caption's symbol.
        const auto tracksOf = [&](int perTrack, const QString &symbol, int n) {
            return WaitFor([&] {
                const int count = c.Count();
                if (count < n * perTrack || count % perTrack != 0)
                    return false;
                for (int i = 0; i < count; i += perTrack)
                    if (!c.Items(i)->Caption().startsWith(symbol))
                        return false;
                return c.Items(0)->Count() == 21;
            });
        };
        f.btnStartStopClick();
        QVERIFY(tracksOf(3, QStringLiteral("SWR"), 2));

        f.rCurveAction->setChecked(false);
        f.RCurveClick();
        f.xCurveAction->setChecked(false);
        f.XCurveClick();
        QVERIFY(tracksOf(1, QStringLiteral("SWR"), 2));
        QVERIFY(repeating());
        f.DispModeClick(Vantrel::TDispMode::Gamma);
        QCOMPARE(c.Count() <= 1, true); // cleared at once
        QVERIFY(tracksOf(1, QStringLiteral("G"), 3));
        QCOMPARE(f.btnDispMode->text(), QStringLiteral("Gamma"));

        // The range is stored and saved, and reaches the sweeps at the next Start.
        f.btnFreqRangeClick();
        f.gbFreqRange->edStartFreq->setText(QStringLiteral("3000000"));
        f.gbFreqRange->edStopFreq->setText(QStringLiteral("4000000"));
        QTest::keyClick(f.gbFreqRange->edPoints, Qt::Key_Return);
        QCOMPARE(f.Settings.range_start, 3000000);
        QVERIFY(R->SettingsText().contains("range_start=3000000"));
        TAnalyzerSim &sim = *f.Analyzer.Simulator();
        sim.ClearLog();
        QVERIFY(WaitFor([&] { return sim.ReceivedCommands().size() >= 4; }));
        QVERIFY(!sim.ReceivedCommands().contains("f 3000000"));

        f.btnClearAllClick();
        QVERIFY(c.Count() <= 1);
        QVERIFY(tracksOf(1, QStringLiteral("G"), 3));
        f.btnKeepLastClick();
        QVERIFY(c.Count() <= 2);
        QVERIFY(tracksOf(1, QStringLiteral("G"), 3));
        // A deleted curve in the tracks window.
        f.EditTracksClick();
        TfrmTracks &t = *f.TracksForm();
        t.ContextMenuPopup(t.List()->visualRect(t.List()->model()->index(0, 2)).center());
        QVERIFY(t.DeleteAction()->isEnabled());
        t.miDeleteClick();
        QVERIFY(tracksOf(1, QStringLiteral("G"), 3));
        QVERIFY(repeating());

        f.btnStartStopClick();
        QVERIFY(!f.Sweeps().Repeating());
        QVERIFY(R->Errors.isEmpty());
        sim.ClearLog();
        f.btnStartStopClick();
        QVERIFY(WaitFor([&] { return sim.ReceivedCommands().size() >= 2; }));
        QCOMPARE(sim.ReceivedCommands().first(), QByteArray("f 3000000"));
        f.btnStartStopClick();
    }

    // A name typed in the tracks window survives the refreshes of the cycles
    // going on, also when the oldest tracks are trimmed away, and lands on
    // its own curve.
    void aRenameTypedWhileItRunsStays()
    {
        TMainForm &f = OpenSimulator(false);
        f.Settings.R_vis = f.Settings.X_vis = false;
        f.TrackLimitClick(5);
        f.show();
        f.EditTracksClick();
        TfrmTracks &t = *f.TracksForm();
        QTableView *list = t.List();
        TCurves &c = *f.GraphM->Curves();
        f.btnStartStopClick();
        QVERIFY(WaitFor([&] { return list->model()->rowCount() >= 3; }, 30000));
        const QModelIndex at = list->model()->index(2, 2);
        TCurve *const renamed = c.Items(2);
        list->setCurrentIndex(at);
        list->edit(at);
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("tuned"));
        // The oldest tracks trimmed until the curve under the editor is the
        // first; a pause in the cycle whose trimming brings it there, before
        // it would go too.
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (c.IndexOf(renamed) == 1 && c.Count() == 6) {
                f.btnPause->setChecked(true);
                f.btnPauseClick();
            }
        });
        QVERIFY(WaitFor([&] { return c.IndexOf(renamed) == 0; }, 30000));
        QCOMPARE(editor->text(), QStringLiteral("tuned"));
        QVERIFY(editor->isVisible());
        QVERIFY(c.IndexOf(renamed) >= 0);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the commit is queued
        QCOMPARE(renamed->Caption(), QStringLiteral("tuned"));
        QCOMPARE(list->currentIndex().row(), 0);
        f.btnStartStopClick();
        QVERIFY(R->Errors.isEmpty());
    }

    void anErrorIsShownAndStartComesBack()
    {
        TMainForm &f = OpenSimulator(true);
        f.btnStartStopClick();
        QVERIFY(WaitFor([&] { return f.GraphM->Curves()->Count() > 0 && f.GraphM->Curves()->Items(0)->Count() > 2; }));
        f.Analyzer.Simulator()->Stop(); // the analyzer hangs up
        QVERIFY(WaitFor([&] { return !f.Sweeps().Repeating(); }, 7000));
        QCOMPARE(R->Errors, QStringList{QStringLiteral("Port Not Open")});
        QCOMPARE(f.btnStartStop->text(), QStringLiteral("Start"));
        QVERIFY(f.btnClearAll->isEnabled());
        QVERIFY(f.GraphM->Curves()->Items(0)->Count() > 2); // what was drawn stays
    }

    void closingTheWindowStopsTheWorker()
    {
        TMainForm &f = OpenSimulator(true);
        f.show();
        f.btnStartStopClick();
        QVERIFY(WaitFor([&] { return f.GraphM->Curves()->Count() > 0 && f.GraphM->Curves()->Items(0)->Count() > 2; }));
        QVERIFY(f.close());
        QVERIFY(!f.Sweeps().Repeating());
        QVERIFY(!Vantrel::ExchangeBusy());
        QVERIFY(R->Errors.isEmpty());
    }
};

QTEST_MAIN(TestRepeatForm)
#include "TestRepeatForm.moc"
