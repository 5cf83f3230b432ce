// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration dialog driven headless over the simulated analyzer: the
// crystal page's commands, Save and Cancel, the completed-step look and what
// the dialog keeps between openings.
#include "SimPort.h"

#include "CalibrationForm.h"
#include "CalibrationSteps.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace Vantrel;

// init gives each test a new simulator and form. The progress log belongs to the fixture itself,
// and cleanup checks it after each form is destroyed.
class TestCalibrationForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimPort> FRig;
    // Not recreated by init. Every form shares it, so cleanup's Depth check covers whatever each
    // test opened.
    TProgressLog FProgress;
    std::unique_ptr<TfrmCalibration> FForm;
    // Messages from OnError, kept in the order they arrive.
    QStringList FErrors;
    // Holds a value only when OnSave was called, so "saved" and "not saved" can be told apart.
    std::optional<TCalibrationData> FSaved;

    // MaxFreq is set to 150 MHz before each opening. QDialog::open returns at once, so a test can
    // keep driving the shown dialog.
    TfrmCalibration &Open()
    {
        FForm->MaxFreq = 150000000;
        FForm->open();
        return *FForm;
    }

    // A finished step needs both the caption OK and the default flag. The crystal button can read
    // OK without being done, as the failed entry in completedSteps shows.
    static bool IsDone(const QPushButton *b) { return b->text() == QStringLiteral("OK") && b->isDefault(); }

private slots:
    void init()
    {
        // The simulator is created before the form that talks to it.
        FRig = std::make_unique<TSimPort>();
        FForm = std::make_unique<TfrmCalibration>(FProgress);
        FForm->OnError = [this](const QString &msg) { FErrors << msg; };
        FForm->OnSave = [this](const TCalibrationData &cb) { FSaved = cb; };
        FErrors.clear();
        FSaved.reset();
    }
    void cleanup()
    {
        // The form is destroyed first, so it never outlives the simulated port. Only then is the
        // progress depth checked.
        FForm.reset();
        FRig.reset();
        QCOMPARE(FProgress.Depth, 0);
    }

    void layout()
    {
        TfrmCalibration &f = Open();
        QCOMPARE(f.windowTitle(), QStringLiteral("Calibration"));
        // The dialog has a fixed size, and it opens on the detector page.
        QCOMPARE(f.size(), QSize(401, 252));
        QCOMPARE(f.pageControl->currentWidget(), f.sheetDetector);
        QCOMPARE(f.pageControl->tabText(0), QStringLiteral("Detector slope"));
        QCOMPARE(f.pageControl->tabText(1), QStringLiteral("XTal frequency"));
        QCOMPARE(f.edXtalFreq->text(), QStringLiteral("25123456"));
        QVERIFY(f.btnSave->isDefault());
        // No step button looks finished on a freshly opened dialog.
        for (QPushButton *b : {f.btnStep1, f.btnStep2, f.btnXtalFreq})
            QVERIFY(!IsDone(b));
    }

    // "c" on entering the crystal page, "o" on leaving it; reopening on the
    // crystal page sends nothing and keeps the typed text.
    void pageChangeCommands()
    {
        TfrmCalibration &f = Open();
        // A value set in the record before switching pages shows up in the field on entering the
        // crystal page.
        f.CbData.XTalFreq = 25000123;
        f.pageControl->setCurrentWidget(f.sheetXtalCalibration);
        QCOMPARE(f.edXtalFreq->text(), QStringLiteral("25000123"));
        f.pageControl->setCurrentWidget(f.sheetDetector);
        f.pageControl->setCurrentWidget(f.sheetXtalCalibration);
        // Entering, leaving and re-entering the crystal page sends c, o and c.
        QCOMPARE(FRig->Commands(3), Commands({"c", "o", "c"}));
        QVERIFY(FRig->Sim.XtalCheckMode());

        f.edXtalFreq->setText(QStringLiteral("24999999"));
        f.reject();
        f.CbData = TCalibrationData();
        Open();
        QCOMPARE(f.pageControl->currentWidget(), f.sheetXtalCalibration);
        QCOMPARE(f.edXtalFreq->text(), QStringLiteral("24999999"));
        // Saving from the crystal page sends the "o" that leaves it, with no other command.
        f.btnSaveClick();
        QCOMPARE(FRig->Commands(4), Commands({"c", "o", "c", "o"}));
        QVERIFY(FErrors.isEmpty());
    }

    // A save with the port closed reports "Port Not Open" and leaves the dialog open. A cancel
    // closes the dialog whether the port is open or not.
    void saveAndCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("error");
        QTest::newRow("save") << true << true << true << "";
        QTest::newRow("save, port closed") << true << false << false << "Port Not Open";
        QTest::newRow("cancel") << false << true << true << "";
        QTest::newRow("cancel, port closed") << false << false << true << "";
    }

    void saveAndCancel()
    {
        QFETCH(bool, save);
        QFETCH(bool, portOpen);
        QFETCH(bool, closes);
        TfrmCalibration &f = Open();
        f.CbData.Slope = 0.25;
        if (!portOpen)
            ClosePort();

        if (save)
            f.btnSaveClick();
        else
            QTest::keyClick(&f, Qt::Key_Escape);

        // value(0) is an empty string when no error came, which matches the rows with no error.
        QTEST(FErrors.value(0), "error");
        QCOMPARE(f.isVisible(), !closes);
        // OnSave fires only for a save that closed the dialog, and it passes the record including
        // the slope set above.
        QCOMPARE(FSaved.has_value(), save && closes);
        if (FSaved)
            QCOMPARE(FSaved->Slope, 0.25);
        if (closes)
            QCOMPARE(f.result(), int(save ? QDialog::Accepted : QDialog::Rejected));
        // Only a save over an open port sends anything, a single "o", even though the dialog is on
        // the detector page.
        QCOMPARE(FRig->Commands(save && portOpen ? 1 : 0), save && portOpen ? Commands({"o"}) : Commands({}));
    }

    // Completed steps look like OK buttons for the rest of the run; a failed
    // step keeps its caption and what it had stored.
    void completedSteps()
    {
        TfrmCalibration &f = Open();
        // Step 1 stores the open levels; level 149 must equal the simulator's open level at 150
        // MHz.
        f.btnStep1Click();
        QVERIFY(IsDone(f.btnStep1));
        QCOMPARE(f.CbData.ZeroLevel[149], FRig->Sim.OpenLevel(150));
        QCOMPARE(FProgress.Calls.value(0), QStringLiteral("show Calibration"));

        // With the open load still on the jack, the reading equals the stored level. The slope's
        // division by zero is reported, step 2 keeps its caption and the slope keeps 0, and step 1
        // stays done.
        f.btnStep2Click(); // still the open load: refused
        QVERIFY(FErrors.value(0).startsWith(QStringLiteral("Floating point division by zero")));
        QCOMPARE(f.btnStep2->text(), QStringLiteral("Step 2"));
        QCOMPARE(f.CbData.Slope, 0.0);
        QVERIFY(IsDone(f.btnStep1));

        FRig->Sim.SetLoad(TSimLoad{TSimLoadKind::Ohm100, 0, 0});
        f.btnStep2Click();
        QVERIFY(IsDone(f.btnStep2));
        // Only one button is the default: finishing step 2 takes the default from step 1.
        QVERIFY(!f.btnStep1->isDefault());
        QVERIFY(f.CbData.Slope > 0);

        f.pageControl->setCurrentWidget(f.sheetXtalCalibration);
        // 9999999 is one below the accepted range, so the entry is reported as invalid and the
        // button does not become the default.
        f.edXtalFreq->setText(QStringLiteral("9999999"));
        f.btnXtalFreqClick();
        QCOMPARE(FErrors.value(1), QStringLiteral("Invalid frequency value"));
        QCOMPARE(f.btnXtalFreq->text(), QStringLiteral("OK"));
        QVERIFY(!f.btnXtalFreq->isDefault());
        QCOMPARE(f.CbData.XTalFreq, 0);
        f.edXtalFreq->setText(QStringLiteral("25003600"));
        f.btnXtalFreqClick();
        QVERIFY(IsDone(f.btnXtalFreq));
        QCOMPARE(f.CbData.XTalFreq, 25003600);
        QVERIFY(f.isVisible());

        // The look of finished steps survives a cancel, a new record and a reopening. The error
        // count stays 2, so reopening reports nothing.
        f.reject();
        f.CbData = TCalibrationData();
        Open();
        for (QPushButton *b : {f.btnStep1, f.btnStep2})
            QCOMPARE(b->text(), QStringLiteral("OK"));
        QVERIFY(IsDone(f.btnXtalFreq));
        QCOMPARE(FErrors.size(), 2);
    }

    // While step 2 waits for its reply the dialog's commands are off and it
    // does not close; afterwards all is back.
    void busyStepHoldsTheDialog()
    {
        TfrmCalibration &f = Open();
        // Gives step 2 a stored 1 MHz open level to compare its reading against.
        f.CbData.ZeroLevel[0] = 5000;
        // The reply is held back longer than the timer's 50 ms. The `reached` check after
        // btnStep2Click shows the timer ran while that call was still waiting.
        FRig->Sim.DelayReplyLine(0, 300);
        bool reached = false;
        QTimer::singleShot(50, this, [&] {
            reached = true;
            QVERIFY(f.IsBusy());
            QVERIFY(!f.pageControl->isEnabled());
            QVERIFY(!f.btnSave->isEnabled());
            QVERIFY(!f.btnCancel->isEnabled());
            // Escape, step 1 and Save are all attempted while busy. The checks after the call show
            // that none of them took effect.
            QTest::keyClick(&f, Qt::Key_Escape);
            f.btnStep1Click();
            f.btnSaveClick();
        });
        f.btnStep2Click();
        QVERIFY(reached);
        QVERIFY(f.isVisible());
        QVERIFY(IsDone(f.btnStep2));
        QVERIFY(!IsDone(f.btnStep1));
        QVERIFY(!FSaved);
        for (QWidget *w : std::initializer_list<QWidget *>{f.pageControl, f.btnSave, f.btnCancel})
            QVERIFY(w->isEnabled());
        // Only step 2's two commands went out; the clicks made while busy sent nothing.
        QCOMPARE(FRig->Commands(2), Commands({"f 1000000", "r 0 1"}));
        QVERIFY(FErrors.isEmpty());
    }
};

QTEST_MAIN(TestCalibrationForm)
#include "tst_calibrationform.moc"
