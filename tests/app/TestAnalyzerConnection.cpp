// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, identifying and closing the analyzer without a window, over the
// built-in simulator's pseudo-terminal.
#include "AnalyzerConnection.h"
#include "AnalyzerSim.h"
#include "SerialLink.h"

#include <QSerialPort>
#include <QtTest>

using namespace Vantrel;

class TestAnalyzerConnection : public QObject
{
    Q_OBJECT

    QSerialPort FPort;

private slots:
    // FPort is handed to SetPort before the first test and taken back after the last one.
    void initTestCase() { SetPort(&FPort); }
    void cleanupTestCase() { SetPort(nullptr); }

    void identifies_data()
    {
        // Per row: the simulator's firmware reply, Lite as set before Open, the crystal passed to
        // Open, then the expected id, MaxFreq, Lite, and the commands the simulator must receive.
        QTest::addColumn<QByteArray>("firmware");
        QTest::addColumn<bool>("liteBefore");
        QTest::addColumn<qint32>("xtal");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("maxFreq");
        QTest::addColumn<bool>("lite");
        QTest::addColumn<QList<QByteArray>>("wire");
        // A nonzero crystal is sent as "x 25000000" after "w"; with crystal 0 only "w" goes out.
        QTest::newRow("full, crystal sent") << QByteArray("SWR 1.2.150") << true << 25000000 << "1.2.150" << 150000000
                                            << false << QList<QByteArray>{"w", "x 25000000"};
        QTest::newRow("lite, no crystal") << QByteArray("1.0.60.lite") << false << 0 << "1.0.60.lite" << 60000000
                                          << true << QList<QByteArray>{"w"};
        // Only two fields: MaxFreq keeps its 150 MHz default and Lite stays as it was set before
        // Open.
        QTest::newRow("two fields keep Lite") << QByteArray("1.2") << true << 0 << "1.2" << 150000000 << true
                                              << QList<QByteArray>{"w"};
    }

    void identifies()
    {
        QFETCH(QByteArray, firmware);
        QFETCH(bool, liteBefore);
        QFETCH(qint32, xtal);
        TAnalyzerConnection a;
        // Unpaced, so replies are not held to 9600 baud and the rows run quickly.
        a.SimOptions.Paced = false;
        a.SimOptions.Firmware = firmware;
        a.Lite = liteBefore;
        const TFirmwareId id = a.Open(TAnalyzerConnection::kSimulatorEntry, xtal);
        QTEST(id.Id, "id");
        QTEST(int(a.MaxFreq), "maxFreq");
        QTEST(a.Lite, "lite");
        QVERIFY(a.IsOpen());
        QVERIFY(a.Simulator());
        QFETCH(QList<QByteArray>, wire);
        // The simulator logs commands on its serving thread, so the test waits up to 2 s for all
        // of them before it compares the log.
        QVERIFY(a.Simulator()->WaitForCommands(int(wire.size()), 2000));
        QCOMPARE(a.Simulator()->ReceivedCommands(), wire);

        a.Close();
        QVERIFY(!a.IsOpen());
        QVERIFY(!a.Simulator());
        QTEST(int(a.MaxFreq), "maxFreq"); // what was identified stays known
    }

    // A second Open to another port must drop the built-in simulator and then identify through the
    // other one, which sees at least its "w".
    void reopeningClosesFirst()
    {
        TSimOptions opt;
        opt.Paced = false;
        TAnalyzerSim other(opt);
        other.Start();
        TAnalyzerConnection a;
        a.SimOptions.Paced = false;
        a.Open(TAnalyzerConnection::kSimulatorEntry, 0);
        a.Open(other.PortName(), 0);
        QVERIFY(!a.Simulator());
        QVERIFY(a.IsOpen());
        QVERIFY(other.WaitForCommands(1, 2000));
    }

    void failedOpenLeavesItClosed()
    {
        TAnalyzerConnection a;
        // A path that names no device makes Open throw, and the connection is left closed with no
        // simulator.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, a.Open(QStringLiteral("/dev/vantrel-no-such-port"), 0));
        QVERIFY(!a.IsOpen());
        QVERIFY(!a.Simulator());
    }
};

QTEST_GUILESS_MAIN(TestAnalyzerConnection)
#include "TestAnalyzerConnection.moc"
