// SPDX-License-Identifier: GPL-3.0-or-later
// The single sweep against the simulated analyzer over its pseudo-terminal:
// wire sequence, frequencies, and curve values against the simulated load.
#include "SimPort.h"
#include "SimRig.h"

#include "AnalyzerCommands.h"
#include "ExchangeGuard.h"
#include "GraphM.h"
#include "ErrorOf.h"
#include "FloatChecks.h"
#include "RxBuf.h"
#include "SerialLink.h"
#include "Sweep.h"
#include "TrackSweep.h"
#include "Tracks.h"

#include <QtTest>

using namespace Vantrel;

class TestSweep : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimPort> FRig;

private slots:
    // One simulator port serves every test in this file, so each test sets its own load and clears
    // the command log before it checks the wire.
    void initTestCase() { FRig = std::make_unique<TSimPort>(); }
    void cleanupTestCase() { FRig.reset(); }

    void stepRounding_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("step");
        // The span of 29,000,000 Hz over 100 intervals gives 290,000. The next three rows show
        // that a half step rounds to the even integer: 5/2 = 2.5 gives 2, 7/2 = 3.5 gives 4, and
        // -5/2 = -2.5 gives -2.
        QTest::newRow("default range") << 1000000 << 30000000 << 100 << 290000;
        QTest::newRow("2.5 to 2") << 1000000 << 1000005 << 2 << 2;
        QTest::newRow("3.5 to 4") << 1000000 << 1000007 << 2 << 4;
        QTest::newRow("-2.5 to -2") << 1000005 << 1000000 << 2 << -2;
        QTest::newRow("start = stop") << 5000000 << 5000000 << 10 << 0;
        // The span of 4,000,000,000 Hz does not fit in an int, so the expected step is the largest
        // int rather than a wrapped value.
        QTest::newRow("no overflow of the span") << -2000000000 << 2000000000 << 1 << 2147483647;
    }

    void stepRounding()
    {
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, points);
        QTEST(int(SweepStep(start, stop, points)), "step");
    }

    void zeroIntervalsFail()
    {
        // A nonzero span over zero intervals reports division by zero; a zero span over zero
        // intervals (0/0) reports an invalid operation instead.
        QCOMPARE(ErrorOf([] { SweepStep(1000000, 2000000, 0); }), QString::fromLatin1(kFloatDivByZero));
        QCOMPARE(ErrorOf([] { SweepStep(1000000, 1000000, 0); }), QString::fromLatin1(kFloatInvalidOp));
    }

    void sweepIntoTrack_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rv");
        QTest::addColumn<bool>("xv");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("load");
        QTest::newRow("swr, R and X, dipole") << 0 << true << true << 1000000 << 30000000 << 100 << int(TSimLoadKind::Dipole);
        QTest::newRow("gamma, plain") << 1 << false << false << 3000000 << 12000000 << 30 << int(TSimLoadKind::Dipole);
        QTest::newRow("return loss, 100 ohm") << 2 << false << false << 1000000 << 50000000 << 20 << int(TSimLoadKind::Ohm100);
        QTest::newRow("only X") << 0 << false << true << 6000000 << 8000000 << 20 << int(TSimLoadKind::Dipole);
        QTest::newRow("only R") << 0 << true << false << 6000000 << 8000000 << 20 << int(TSimLoadKind::Dipole);
        QTest::newRow("5 Hz in 2 intervals") << 0 << true << false << 7100000 << 7100005 << 2 << int(TSimLoadKind::Dipole);
        QTest::newRow("start = stop") << 0 << false << false << 7100000 << 7100000 << 10 << int(TSimLoadKind::Ohm50);
    }

    void sweepIntoTrack()
    {
        QFETCH(int, mode);
        QFETCH(bool, rv);
        QFETCH(bool, xv);
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, points);
        QFETCH(int, load);
        FRig->Sim.SetLoad(TSimLoad{TSimLoadKind(load), 0, 0});
        const TCalibrationData cb = CalibrationOf(FRig->Sim);

        TGraphM graph;
        // Curve 0 stands for an older track that the sweep must leave empty; the new track's
        // curves follow it from index 1.
        for (int i = 0; i < CurvesPerTrack(rv, xv) + 1; ++i) // an older curve, then the track
            graph.Curves()->Add();
        graph.SetScaleXY(300);
        FRig->Sim.ClearLog();
        const int handled = FRig->Sim.CommandsHandled();
        MeasureTrack(graph, cb, TSweepSettings{start, stop, points, TDispMode(mode), rv, xv});

        // For the default row this gives 290,000, and the expected wire is "f 1000000" then "r
        // 290000 101": the readings count is one more than the intervals.
        const qint32 step = SweepStep(start, stop, points);
        const QByteArray f = "f " + QByteArray::number(start);
        const QByteArray r = "r " + QByteArray::number(step) + ' ' + QByteArray::number(points + 1);
        QList<QByteArray> wire{f, r};
        // When R or X is shown, a second pass repeats the frequency and range between "z1" and
        // "z0".
        if (rv || xv)
            wire << f << "z1" << r << "z0";
        // The simulator handles commands on its own, so the test waits until all expected commands
        // are counted before comparing the log.
        QVERIFY(FRig->Sim.WaitForCommands(handled + int(wire.size()), 2000));
        QCOMPARE(FRig->Sim.ReceivedCommands(), wire);

        // The 300 set before the sweep must come back as 100.
        QCOMPARE(graph.ScaleX(), 100);
        QCOMPARE(graph.MinXValue(), double(start));
        QCOMPARE(graph.MaxXValue(), double(stop));
        QCOMPARE(graph.Curves()->Items(0)->Count(), 0);
        CheckMainCurve(*graph.Curves()->Items(1), FRig->Sim, mode, start, step, points + 1);
        if (rv)
            CheckRXCurve(*graph.Curves()->Items(2), FRig->Sim, true, start, step, points + 1);
        if (xv)
            CheckRXCurve(*graph.Curves()->Items(rv ? 3 : 2), FRig->Sim, false, start, step, points + 1);
        // A return-loss curve (mode 2) must not rise above zero at any of its points + 1 readings.
        if (mode == 2)
            for (int i = 0; i <= points; ++i)
                QVERIFY(graph.Curves()->Items(1)->Points(i).Y <= 0);
    }

    void rxPassTimeoutStillSendsZ0()
    {
        FRig->Sim.SetLoad(TSimLoad{TSimLoadKind::Ohm50, 0, 0});
        TGraphM graph;
        for (int i = 0; i < 3; ++i)
            graph.Curves()->Add();
        TCurve *main = graph.Curves()->Items(0);
        // Arms the fault once the plain pass is complete, so it hits the R/X pass.
        QTimer arm;
        arm.setInterval(0);
        connect(&arm, &QTimer::timeout, this, [&] {
            // 11 readings means the plain pass of 10 intervals is done; the timer polls on every
            // event-loop turn until then.
            if (main->Count() == 11) {
                FRig->Sim.DropReplyLine(4);
                arm.stop();
            }
        });
        arm.start();
        FRig->Sim.ClearLog();
        const int handled = FRig->Sim.CommandsHandled();
        const QString err = ErrorOf([&] {
            // The R/X pass sends six commands in all: f, r, f, z1, r, z0.
            MeasureTrack(graph, CalibrationOf(FRig->Sim), TSweepSettings{1000000, 2000000, 10, TDispMode::SWR, true, true});
        });
        QCOMPARE(err, QString::fromLatin1(kReadTimeout));
        QCOMPARE(main->Count(), 11);
        // One reply of eleven never came: the last wait timed out.
        QCOMPARE(graph.Curves()->Items(1)->Count(), 10);
        QCOMPARE(graph.Curves()->Items(2)->Count(), 10);
        // Even after the timeout, the closing "z0" must still reach the analyzer, and the exchange
        // guard must be released.
        QVERIFY(FRig->Sim.WaitForCommands(handled + 6, 2000));
        QCOMPARE(FRig->Sim.ReceivedCommands().last(), QByteArray("z0"));
        QVERIFY(!ExchangeBusy());
    }

    void negativeIntervalsFailAsABadCount()
    {
        // Must not size the return-loss buffer from a negative count.
        TGraphM graph;
        for (int i = 0; i < 3; ++i)
            graph.Curves()->Add();
        const QString err = ErrorOf([&] {
            // With -5 intervals the count is rejected before any reading, so curve 0 stays empty.
            MeasureTrack(graph, CalibrationOf(FRig->Sim), TSweepSettings{1000000, 2000000, -5, TDispMode::SWR, true, true});
        });
        QCOMPARE(err, QString::fromLatin1(kInvalidCount));
        QCOMPARE(graph.Curves()->Items(0)->Count(), 0);
        QVERIFY(!ExchangeBusy());
    }

    void failuresKeepPoints()
    {
        // 151 MHz has no calibration: the sweep stops at that point.
        TGraphM graph;
        graph.Curves()->Add();
        const QString err = ErrorOf([&] {
            // A step of 1 MHz reads 149, 150, 151 and 152 MHz; 151 MHz fails, so only the first
            // two readings stay on the curve.
            MeasureTrack(graph, CalibrationOf(FRig->Sim), TSweepSettings{149000000, 152000000, 3, TDispMode::SWR, false, false});
        });
        QCOMPARE(err, QStringLiteral("Exceed max freq limit"));
        QCOMPARE(graph.Curves()->Items(0)->Count(), 2);
    }
};

QTEST_MAIN(TestSweep)
#include "TestSweep.moc"
