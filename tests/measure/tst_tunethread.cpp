// SPDX-License-Identifier: GPL-3.0-or-later
// The tune measurement against the simulated analyzer: bursts at one
// frequency, averaged; "f" once per change; R and |X| with the series
// resistor; stopping; other exchanges refused while it runs.
#include "AnalyzerCommands.h"
#include "AnalyzerSim.h"
#include "ErrorOf.h"
#include "ExchangeGuard.h"
#include "SerialLink.h"
#include "SimCalibration.h"
#include "TuneThread.h"
#include "WaitFor.h"

#include <QSerialPort>
#include <QtTest>

#include <cmath>
#include <complex>

using namespace Vantrel;

namespace {

// True when the last tail.size() entries of list equal tail, in order. An empty tail always
// matches, and a list shorter than tail never does.
bool EndsWith(const QList<QByteArray> &list, const QList<QByteArray> &tail)
{
    return list.size() >= tail.size() && list.mid(list.size() - tail.size()) == tail;
}

// SWR of an impedance in a 50 ohm system, straight from Gamma.
double SwrOf(std::complex<double> z)
{
    // For z = 100 ohm, g = |50 / 150| = 1/3, so SWR = (4/3) / (2/3) = 2, which the "100 ohm: SWR
    // 2" row expects.
    const double g = std::abs((z - 50.0) / (z + 50.0));
    return (1 + g) / (1 - g);
}

} // namespace

// initTestCase hands FPort to SetPort once for the whole case. Each test then opens a fresh
// simulator through Open, which reuses that port.
class TestTuneThread : public QObject
{
    Q_OBJECT

    QSerialPort FPort;
    std::unique_ptr<TAnalyzerSim> FSim;

    // ClosePort comes before FSim is reassigned, because reassigning destroys the old simulator.
    // The load is set before Start so the first reply already follows it.
    void Open(bool paced, TSimLoad load)
    {
        ClosePort();
        TSimOptions opt;
        opt.Paced = paced;
        FSim = std::make_unique<TAnalyzerSim>(opt);
        FSim->SetLoad(load);
        FSim->Start();
        OpenPort(FSim->PortName());
    }

    // Runs a worker until `readings` updates have come, then stops it.
    QList<TTuneReading> Run(TTuneThread &worker, int readings, const std::function<void(int)> &onReading = {})
    {
        // QVERIFY and QCOMPARE return from the enclosing function, which must be void. Wrapping
        // them in lambdas lets Run still return the readings. After a failed wait, it goes on to
        // stop the worker.
        QList<TTuneReading> got;
        // onReading gets the running count, so a caller can act on exactly the nth reading.
        connect(&worker, &TTuneThread::NewReading, this, [&](const TTuneReading &r) {
            got << r;
            if (onReading)
                onReading(int(got.size()));
        });
        worker.Start();
        [&] { QVERIFY(WaitFor([&] { return got.size() >= readings; })); }();
        [&] { QCOMPARE(worker.Stop(), QString()); }();
        return got;
    }

private slots:
    void initTestCase() { SetPort(&FPort); }
    void cleanupTestCase()
    {
        // The port is closed and withdrawn before the simulator behind it is destroyed.
        ClosePort();
        SetPort(nullptr);
        FSim.reset();
    }

    void burstReturnLoss_data()
    {
        QTest::addColumn<QList<qint32>>("values");
        QTest::addColumn<double>("rl");
        // Band 7 open level 2000, 0.02 dB per count.
        QTest::newRow("one reading") << QList<qint32>{1900} << -2.0;
        // The mean count is 1850, which is 150 below the open level, so the result is -150 * 0.02
        // = -3 dB.
        QTest::newRow("mean of spread readings") << QList<qint32>{1900, 1950, 1700} << -3.0;
        // 2100 is capped at the open level and counts as 0 dB rather than +2 dB. With 1900 at -2
        // dB, the mean is -1 dB.
        QTest::newRow("above the open level reads 0 dB") << QList<qint32>{2100, 1900} << -1.0;
    }

    void burstReturnLoss()
    {
        QFETCH(QList<qint32>, values);
        QFETCH(double, rl);
        TCalibrationData cb;
        cb.Slope = 0.02;
        // Element 6 holds band 7, the band 7100000 Hz falls in.
        cb.ZeroLevel[6] = 2000;
        const double got = BurstReturnLoss(cb, 7100000, std::vector<qint32>(values.begin(), values.end()));
        QVERIFY2(std::abs(got - rl) < 1e-12, qPrintable(QString::number(got)));
        // An empty burst is refused with the kInvalidCount message.
        QCOMPARE(ErrorOf([&] { BurstReturnLoss(cb, 7100000, {}); }), QString::fromUtf8(kInvalidCount));
    }

    void burstsAtOneFrequency_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint32>("freq");
        QTest::newRow("100 ohm: SWR 2") << int(TSimLoadKind::Ohm100) << 14200000;
        QTest::newRow("dipole at its dip") << int(TSimLoadKind::Dipole) << 7100000;
        QTest::newRow("dipole off resonance") << int(TSimLoadKind::Dipole) << 7600000;
    }

    void burstsAtOneFrequency()
    {
        QFETCH(int, kind);
        QFETCH(qint32, freq);
        // Unpaced, so the bursts come back within milliseconds.
        Open(false, {TSimLoadKind(kind)});
        // The last argument turns R/X measurement off here, so no reading may carry HasRX.
        TTuneThread worker(CalibrationOf(*FSim), freq, false);
        // Clearing after construction leaves only what the worker sends once started.
        FSim->ClearLog();
        const QList<TTuneReading> got = Run(worker, 3);
        const double expected = SwrOf(FSim->LoadImpedance(freq));
        for (const TTuneReading &r : got) {
            QCOMPARE(r.Freq, freq);
            QCOMPARE(r.Count, int(kTuneBurst));
            // At a fixed frequency the model gives the same count every time, so the burst mean
            // must equal it exactly.
            QCOMPARE(r.MeanCount, double(FSim->RawCount(freq, false)));
            QVERIFY(!r.HasRX);
            // Within the detector's one-count resolution of the load's SWR.
            QVERIFY2(std::abs(r.SWR / expected - 1) < 0.01, qPrintable(QStringLiteral("%1 vs %2").arg(r.SWR).arg(expected)));
        }
        const QList<QByteArray> wire = FSim->ReceivedCommands();
        QCOMPARE(wire.first(), QByteArray("f ") + QByteArray::number(freq));
        // After the single "f", every command is a burst request: step 0 and 15 readings, all at
        // one frequency.
        QCOMPARE(wire.count(QByteArray("r 0 15")), wire.size() - 1);
        // After Stop, the exchange guard must be released.
        QVERIFY(!ExchangeBusy());
    }

    void frequencyChangeSendsFOnce()
    {
        Open(false, {TSimLoadKind::Dipole});
        TTuneThread worker(CalibrationOf(*FSim), 7000000, false);
        FSim->ClearLog();
        qint32 newFreq = 7010000;
        // At reading 3 the worker moves to 7010000, and at reading 6 to 6990000 (7010000 - 20000).
        const QList<TTuneReading> got = Run(worker, 12, [&](int n) {
            if (n == 3 || n == 6) {
                worker.SetFrequency(newFreq);
                worker.SetFrequency(newFreq); // the same again: no second "f"
                newFreq -= 20000;
            }
        });
        const QList<QByteArray> wire = FSim->ReceivedCommands();
        QList<QByteArray> fs;
        for (const QByteArray &c : wire)
            if (c.startsWith("f "))
                fs << c;
        // Exactly three "f" commands: the start and two changes. The repeated SetFrequency calls
        // add none.
        QCOMPARE(fs, (QList<QByteArray>{"f 7000000", "f 7010000", "f 6990000"}));
        QCOMPARE(got.first().Freq, 7000000);
        // Twelve readings run well past the second change at reading 6, so the last one is at
        // 6990000.
        QCOMPARE(got.last().Freq, 6990000);
        // Every reading is of the frequency it says.
        for (const TTuneReading &r : got)
            QCOMPARE(r.MeanCount, double(FSim->RawCount(r.Freq, false)));
    }

    void seriesResistorGivesRAndX_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("tolerance"); // ohm: a count's worth
        QTest::newRow("30 + j40") << 30.0 << 40.0 << 2.5;
        QTest::newRow("75 - j20") << 75.0 << -20.0 << 2.5;
        // |X| near 0 is the root of a small difference: coarser there.
        QTest::newRow("pure 100") << 100.0 << 0.0 << 8.0;
    }

    void seriesResistorGivesRAndX()
    {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, tolerance);
        Open(false, {TSimLoadKind::Fixed, r, x});
        // R/X measurement is on, so each reading pairs a plain burst with one taken with the
        // series resistor in.
        TTuneThread worker(CalibrationOf(*FSim), 10000000, true);
        FSim->ClearLog();
        const QList<TTuneReading> got = Run(worker, 2);
        for (const TTuneReading &t : got) {
            QVERIFY(t.HasRX);
            // X is compared with |x| because the two readings give only its magnitude. The "75 -
            // j20" row therefore expects X near 20.
            QVERIFY2(std::abs(t.RX.R - r) < tolerance && std::abs(t.RX.X - std::abs(x)) < tolerance,
                     qPrintable(QStringLiteral("R %1 X %2").arg(t.RX.R).arg(t.RX.X)));
        }
        QVERIFY(FSim->WaitForCommands(9, 2000));
        // Each R/X reading is a plain burst followed by a series burst bracketed by "z1" and "z0".
        // Two readings plus the first "f" make nine commands.
        QCOMPARE(FSim->ReceivedCommands().mid(0, 9),
                 (QList<QByteArray>{"f 10000000", "r 0 15", "z1", "r 0 15", "z0", "r 0 15", "z1", "r 0 15", "z0"}));
        QVERIFY(WaitFor([&] { return !FSim->SeriesR(); }, 2000)); // "z0" has no reply to wait for
    }

    void otherExchangesAreRefusedWhileItRuns()
    {
        // Paced, so the worker is still inside an exchange when the refused commands arrive.
        Open(true, {TSimLoadKind::Ohm100});
        TTuneThread worker(CalibrationOf(*FSim), 7000000, false);
        int readings = 0;
        connect(&worker, &TTuneThread::NewReading, this, [&] { ++readings; });
        worker.Start();
        QVERIFY(WaitFor([&] { return readings >= 1; }));
        // Both a query and a silent command are refused with kAnalyzerBusy while the worker holds
        // the exchange.
        QCOMPARE(ErrorOf([] { CmdGetVersion(); }), QString::fromUtf8(kAnalyzerBusy));
        QCOMPARE(ErrorOf([] { CmdSetFreq(1000000); }), QString::fromUtf8(kAnalyzerBusy));
        QCOMPARE(worker.Stop(), QString());
        // Once stopped, the port serves ordinary commands again.
        QCOMPARE(CmdGetVersion(), QStringLiteral("SWR 1.2.150"));
    }

    void stopEndsWithinABurst_data()
    {
        QTest::addColumn<bool>("withRX");
        QTest::addColumn<QList<QByteArray>>("tail"); // stop once the wire log ends so
        QTest::newRow("plain, mid-burst") << false << QList<QByteArray>{"r 0 15"};
        QTest::newRow("R/X, in the settling pause") << true << QList<QByteArray>{"z1"};
        QTest::newRow("R/X, in the series burst") << true << QList<QByteArray>{"z1", "r 0 15"};
    }

    void stopEndsWithinABurst()
    {
        QFETCH(bool, withRX);
        QFETCH(QList<QByteArray>, tail);
        // Paced, so the stop lands inside a burst still on the wire at line rate.
        Open(true, {TSimLoadKind::Dipole});
        TTuneThread worker(CalibrationOf(*FSim), 7100000, withRX);
        int readings = 0, finished = 0;
        connect(&worker, &TTuneThread::NewReading, this, [&] { ++readings; });
        connect(&worker, &TTuneThread::Finished, this, [&] { ++finished; });
        worker.Start();
        // The test polls the wire log until it ends with the row's tail, then stops the worker at
        // once.
        QVERIFY(WaitFor([&] { return EndsWith(FSim->ReceivedCommands(), tail); }));
        const int before = readings;
        QElapsedTimer t;
        t.start();
        QCOMPARE(worker.Stop(), QString());
        // At most the rest of one burst at 9600 baud (78 ms) and some slack.
        QVERIFY2(t.elapsed() < 200, qPrintable(QString::number(t.elapsed())));
        QVERIFY(worker.Ended());
        // Finished is emitted exactly once.
        QCOMPARE(finished, 1);
        // This gives a late NewReading time to arrive, if one were still queued.
        QTest::qWait(50);
        QCOMPARE(readings, before); // nothing reported after the stop
        QVERIFY(!ExchangeBusy());
        // The next exchange gets its own reply, not a left-over reading.
        QCOMPARE(CmdGetVersion(), QStringLiteral("SWR 1.2.150"));
        QVERIFY(!FSim->SeriesR());
        if (tail.first() == "z1") {
            // The resistor went out again, and a stop in the pause cut it short.
            QList<QByteArray> expected = tail;
            // In both R/X rows, only "z0" follows the tail before the test's own "w" version
            // request, so no further burst was requested.
            expected << "z0" << "w";
            QVERIFY2(EndsWith(FSim->ReceivedCommands(), expected), FSim->ReceivedCommands().join(' ').right(80).constData());
        }
    }

    void analyzerHangingUpEndsItWithTheError()
    {
        Open(true, {TSimLoadKind::Dipole});
        TTuneThread worker(CalibrationOf(*FSim), 7100000, true);
        QString reported = QStringLiteral("not reported");
        connect(&worker, &TTuneThread::Finished, this, [&](const QString &e) { reported = e; });
        worker.Start();
        // Waiting for two commands means the worker is mid-run when the simulator goes away.
        QVERIFY(WaitFor([&] { return FSim->ReceivedCommands().size() >= 2; }));
        // Stopping the simulator hangs up the line under the running worker.
        FSim->Stop();
        QVERIFY(WaitFor([&] { return reported != QStringLiteral("not reported"); }, 7000));
        QVERIFY2(reported.startsWith(QStringLiteral("Port Not Open")), qPrintable(reported));
        // Stop returns the same error that Finished already reported.
        QCOMPARE(worker.Stop(), reported);
        // The guard is released even when the run ends in an error.
        QVERIFY(!ExchangeBusy());
    }
};

QTEST_GUILESS_MAIN(TestTuneThread)
#include "tst_tunethread.moc"
