// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a device path for the device going and coming back, with
// pseudo-terminals standing for the analyzer and symbolic links for its
// stable /dev/serial/by-id name.
#include "AnalyzerSim.h"
#include "DeviceWatch.h"
#include "PointLink.h"
#include "PtyPort.h"
#include "SerialLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Vantrel;

class TestDeviceWatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetPort(&FPort); }
    void cleanup() { ClosePort(); }

    // The analyzer's pseudo-terminal hangs up and its link goes, as udev
    // removes it; a moment later the link names a new one: gone, then back
    // within 2 s; a device appearing under another name is not it.
    void linkRepointedToANewDeviceAppears()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("usb-Analyzer_A1-if00-port0"));
        auto old = std::make_unique<TPtyPort>();
        old->Open();
        QVERIFY(PointLink(link, old->SlavePath()));
        TDeviceWatch watch;
        watch.Watch(link);
        QCOMPARE(watch.Target(), old->SlavePath());
        QSignalSpy appeared(&watch, &TDeviceWatch::Appeared);
        QSignalSpy vanished(&watch, &TDeviceWatch::Vanished);

        // A link left dangling would rightly name whatever pseudo-terminal,
        // of any process, gets the freed number next.
        old->Close();
        QVERIFY(QFile::remove(link));
        QTRY_COMPARE_WITH_TIMEOUT(vanished.count(), 1, 2000);
        QVERIFY(watch.Target().isEmpty());
        // Another device, under its own name only.
        TPtyPort other;
        other.Open();
        QTest::qWait(300);
        QCOMPARE(appeared.count(), 0);

        TPtyPort back;
        back.Open();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(PointLink(link, back.SlavePath()));
        QTRY_COMPARE_WITH_TIMEOUT(appeared.count(), 1, 2000);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(watch.Target(), back.SlavePath());
        QCOMPARE(vanished.count(), 1);
    }

    // udev removes /dev/serial/by-id with the last USB serial adapter and
    // makes it anew with the next: the watch follows the folders as they go.
    void folderOfTheNameGoneAndBack()
    {
        QTemporaryDir dir;
        const QString byId = dir.filePath(QStringLiteral("serial/by-id"));
        const QString link = byId + QStringLiteral("/usb-Analyzer_A1-if00-port0");
        TPtyPort pty;
        pty.Open();
        TDeviceWatch watch;
        watch.Watch(link);  // nothing there yet
        QSignalSpy appeared(&watch, &TDeviceWatch::Appeared);
        QSignalSpy vanished(&watch, &TDeviceWatch::Vanished);

        QVERIFY(QDir().mkpath(byId));
        QVERIFY(PointLink(link, pty.SlavePath()));
        QTRY_COMPARE_WITH_TIMEOUT(appeared.count(), 1, 2000);

        QVERIFY(QDir(dir.filePath(QStringLiteral("serial"))).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(vanished.count(), 1, 2000);
        QVERIFY(QDir().mkpath(byId));
        QVERIFY(PointLink(link, pty.SlavePath()));
        QTRY_COMPARE_WITH_TIMEOUT(appeared.count(), 2, 2000);
    }

    // The port opened by the stable name is closed at once when the device
    // goes while nothing is being exchanged, and the loss is told once.
    void portOpenedByItsLinkIsClosedWhenTheDeviceGoes()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("analyzer"));
        TAnalyzerSim sim;
        sim.Start();
        QVERIFY(PointLink(link, sim.PortName()));
        OpenPort(link);
        QVERIFY(IsPortOpen());
        QSignalSpy lost(&PortMonitor(), &TPortMonitor::ConnectionLost);
        QElapsedTimer clock;
        clock.start();
        sim.Stop();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 1000);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!IsPortOpen());
        QTest::qWait(200);
        QCOMPARE(lost.count(), 1);
    }

private:
    QSerialPort FPort;
};

QTEST_GUILESS_MAIN(TestDeviceWatch)
#include "tst_device_watch.moc"
