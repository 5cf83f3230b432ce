// SPDX-License-Identifier: GPL-3.0-or-later
// The analyzer unplugged and back, through the main window: the simulator
// behind a symbolic link that stands for the adapter's stable by-id name. Its
// pseudo-terminal hangs up; later the link names a new one.
#include "FormRig.h"
#include "PointLink.h"
#include "SimRig.h"

#include "GraphM.h"
#include "PtyPort.h"
#include "Reconnect.h"
#include "ReconnectNotice.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Vantrel;

namespace {
constexpr qint32 kXtal = 25003600;
}

class TestReconnect : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TAnalyzerSim> FSim;
    QString FLink;

    TMainForm &Form() { return *R->Form; }

    // The window, its analyzer not yet opened.
    TMainForm &Create()
    {
        TMainForm &f = R->Create();
        FSim = std::make_unique<TAnalyzerSim>(TSimOptions{"SWR 1.2.150", false, "\r"});
        FSim->Start();
        f.CbData = CalibrationOf(*FSim);
        f.CbData.XTalFreq = kXtal;
        f.Settings.range_points = 40;
        return f;
    }

    // The window with the analyzer opened by its link.
    TMainForm &Connected()
    {
        TMainForm &f = Create();
        if (!PointLink(FLink, FSim->PortName()))
            qFatal("no link");
        f.OpenPortNamed(FLink);
        if (!f.Analyzer.IsOpen())
            qFatal("not opened: %s", qPrintable(R->Errors.join(u'|')));
        return f;
    }

    // The analyzer's terminal hangs up and its link goes, as udev removes a
    // by-id name with its device (a dangling link would name whatever
    // terminal the system hands the freed number to next).
    void Unplug()
    {
        FSim->Stop();
        QFile::remove(FLink);
        QTRY_VERIFY_WITH_TIMEOUT(Form().Reconnect().Waiting(), 1000);
        QVERIFY(!Form().Analyzer.IsOpen());
        QVERIFY(!Form().reconnectNotice->isHidden());
        QVERIFY(Form().reconnectNotice->Text->text().contains(FLink));
        QCOMPARE(Form().openButton->text(), QStringLiteral("Open"));
    }

    // The link names a new terminal of the analyzer.
    void PlugBackIn()
    {
        FSim->Start();
        FSim->ClearLog();
        QVERIFY(PointLink(FLink, FSim->PortName()));
    }

    // Plugged back in, the analyzer is open again within 2 s, identified and
    // told its crystal frequency; the notice has gone.
    void ExpectReconnected()
    {
        QElapsedTimer clock;
        clock.start();
        PlugBackIn();
        QTRY_VERIFY_WITH_TIMEOUT(Form().Analyzer.IsOpen() && !Form().Reconnect().Waiting(), 2000);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!Form().Reconnect().Waiting());
        QVERIFY(Form().reconnectNotice->isHidden());
        QCOMPARE(Form().openButton->text(), QStringLiteral("Close"));
        QCOMPARE(Form().windowTitle(), QStringLiteral("Vantrel [Firmware 1.2.150]"));
        QCOMPARE(FSim->ReceivedCommands().mid(0, 2), Commands({"w", "x 25003600"}));
        QCOMPARE(Form().Settings.port, FLink);
    }

    int Points(int curve) { return Form().GraphM->Curves()->Items(curve)->Count(); }

private slots:
    void init()
    {
        R = std::make_unique<TFormRig>();
        FDir = std::make_unique<QTemporaryDir>();
        FLink = FDir->filePath(QStringLiteral("usb-Analyzer_A1-if00-port0"));
    }

    void cleanup()
    {
        if (R->Form && R->Form->Sweeps().Repeating())
            R->Form->btnStartStopClick();
        R.reset();
        FSim.reset();
        FDir.reset();
    }

    // Unplugged while idle: the track and its marker stay; back, it is
    // identified and nothing is swept by itself.
    void idle()
    {
        TMainForm &f = Connected();
        f.NewClick();
        QCOMPARE(Points(0), 41);
        f.GraphM->AddMarker(f.GraphM->Curves()->Items(0)->Points(3).X, 1);
        Unplug();
        QCOMPARE(Points(0), 41);
        QCOMPARE(int(f.GraphM->Markers.size()), 1);
        ExpectReconnected();
        QTest::qWait(300);
        QCOMPARE(FSim->ReceivedCommands(), Commands({"w", "x 25003600"}));
        QCOMPARE(f.GraphM->Curves()->Count(), 1);
        QCOMPARE(Points(0), 41);
        QCOMPARE(R->Errors.join(u'|'), QString());
    }

    // Cut mid single sweep: the points read stay, no error box over the
    // notice, and the sweep stays cut after the analyzer is back.
    void midSingleSweep()
    {
        TMainForm &f = Connected();
        FSim->HangUpAfter(5);
        f.NewClick();
        QVERIFY(!f.Sweeps().Sweeping());
        QCOMPARE(f.newButton->text(), QStringLiteral("New"));
        Unplug();
        const int kept = Points(0);
        QVERIFY2(kept > 0 && kept <= 5, qPrintable(QString::number(kept)));
        QCOMPARE(R->Errors.join(u'|'), QString());
        ExpectReconnected();
        QTest::qWait(300);
        QCOMPARE(FSim->ReceivedCommands(), Commands({"w", "x 25003600"}));
        QCOMPARE(Points(0), kept);
    }

    // Cut mid repeat mode: it goes on by itself with its range once the
    // analyzer is back, the earlier tracks kept.
    void midRepeat()
    {
        TMainForm &f = Connected();
        f.Settings.track_limit = 30;
        f.Settings.range_start = 7000000;
        f.Settings.range_stop = 7200000;
        f.btnStartStopClick();
        QTRY_VERIFY_WITH_TIMEOUT(f.GraphM->Curves()->Count() >= 3, 5000);
        Unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!f.Sweeps().Repeating(), 2000);
        QCOMPARE(f.btnStartStop->text(), QStringLiteral("Start"));
        QCOMPARE(R->Errors.join(u'|'), QString());
        const int tracks = f.GraphM->Curves()->Count();
        const int firstPoints = Points(0);
        ExpectReconnected();
        QTRY_VERIFY_WITH_TIMEOUT(f.Sweeps().Repeating(), 2000);
        QCOMPARE(f.btnStartStop->text(), QStringLiteral("Stop"));
        const TTrackLayout layout = f.Layout();
        QTRY_VERIFY_WITH_TIMEOUT(f.GraphM->Curves()->Count() >= tracks + 2 * layout.CurvesPerTrack(), 5000);
        QCOMPARE(Points(0), firstPoints);
        const int done = f.GraphM->Curves()->Count() - layout.CurvesPerTrack(); // curves of the finished tracks
        const TCurve *newest = f.GraphM->Curves()->Items(layout.Newest(done).Main);
        QCOMPARE(newest->Points(0).X, 7000000.0);
        QCOMPARE(newest->Points(newest->Count() - 1).X, 7200000.0);
        QVERIFY(FSim->ReceivedCommands().size() > 2);
        QCOMPARE(R->Errors.join(u'|'), QString());
    }

    // The terminal hangs up while the program waits for the identification:
    // no error, the wait shows, and the analyzer is identified once back.
    void midIdentification()
    {
        TMainForm &f = Create();
        TPtyPort silent;
        silent.Open();
        QVERIFY(PointLink(FLink, silent.SlavePath()));
        FSim->Stop();
        QTimer::singleShot(700, &f, [this, &silent] {
            silent.Close();
            QFile::remove(FLink);
        });
        QElapsedTimer clock;
        clock.start();
        f.OpenPortNamed(FLink);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(R->Errors.join(u'|'), QString());
        QVERIFY(f.Reconnect().Waiting());
        QVERIFY(!f.reconnectNotice->isHidden());
        QCOMPARE(f.openButton->text(), QStringLiteral("Open"));
        ExpectReconnected();
    }

    // Cut in the calibration's step 1: no error box, the dialog stays up, and
    // the analyzer comes back while it is.
    void midCalibrationStep1()
    {
        TMainForm &f = Connected();
        FSim->HangUpAfter(10);
        bool ran = false;
        QTimer::singleShot(0, &f, [&] {
            TfrmCalibration &d = *f.CalibrationForm();
            d.btnStep1Click();
            ran = true;
            QVERIFY(d.isVisible());
            QCOMPARE(d.btnStep1->text(), QStringLiteral("Step 1"));
            QVERIFY(f.Reconnect().Waiting());
            ExpectReconnected();
            d.reject();
        });
        f.CalibrationClick();
        QVERIFY(ran);
        QCOMPARE(R->Errors.join(u'|'), QString());
        QVERIFY(f.Analyzer.IsOpen());
    }

    // The analyzer never comes back: the notice's Close, or the Open button,
    // ends the wait, and a later return is not taken.
    void waitEndedByTheUser_data()
    {
        QTest::addColumn<bool>("openButton");
        QTest::newRow("notice's Close") << false;
        QTest::newRow("Open button") << true;
    }
    void waitEndedByTheUser()
    {
        QFETCH(bool, openButton);
        TMainForm &f = Connected();
        Unplug();
        if (openButton) {
            f.openButton->click();
            QCOMPARE(R->Errors.size(), 1);  // the device is not there
            QVERIFY2(R->Errors[0].startsWith(QLatin1String("Unable to open com port")), qPrintable(R->Errors[0]));
        } else {
            f.reconnectNotice->CloseButton->click();
        }
        QVERIFY(!f.Reconnect().Waiting());
        QVERIFY(f.reconnectNotice->isHidden());
        PlugBackIn();
        QTest::qWait(700);
        QVERIFY(!f.Analyzer.IsOpen());
        QCOMPARE(FSim->ReceivedCommands(), QList<QByteArray>());
    }

    // Another device appearing under another name is not the analyzer.
    void otherDeviceIsNotOpened()
    {
        TMainForm &f = Connected();
        TAnalyzerSim other;
        other.Start();
        Unplug();
        QVERIFY(PointLink(FDir->filePath(QStringLiteral("usb-Other_B2-if00-port0")), other.PortName()));
        QTest::qWait(700);
        QVERIFY(!f.Analyzer.IsOpen());
        QVERIFY(f.Reconnect().Waiting());
        QCOMPARE(other.ReceivedCommands(), QList<QByteArray>());
        ExpectReconnected();
    }
};

QTEST_MAIN(TestReconnect)
#include "TestReconnect.moc"
