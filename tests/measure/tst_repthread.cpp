// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat mode's worker against the simulated analyzer, with the tracks
// kept in a small model of their own instead of a graph.
#include "AnalyzerSim.h"
#include "ExchangeGuard.h"
#include "RepThread.h"
#include "SerialLink.h"
#include "SimCalibration.h"
#include "SimPort.h"
#include "Sweep.h"
#include "WaitFor.h"

#include <QtTest>

#include <atomic>
#include <mutex>

using namespace Vantrel;

namespace {

// Tracks as plain curves. Records, for every cycle, the curve count while
// it sweeps and the colours at its first point (after the fading).
class TFakeTracks : public TRepeatTracks
{
public:
    // One curve's colour as last set, and the number of points it has been given.
    struct TCurveRec
    {
        TRgb Color;
        int Points = 0;
    };

    // Rv and Xv add an R curve and an X curve to each cycle; VisibleMin and VisibleMax are handed
    // to the worker as the window to sweep.
    bool Rv = false, Xv = false;
    double VisibleMin = 1000000, VisibleMax = 2000000;

    // Each cycle appends its main curve, then R, then X, in red, blue and green. It clears the
    // dropped flag and returns the total curve count, new ones included.
    TCycleStart StartCycle() override
    {
        std::lock_guard lock(M);
        Curves.push_back({{255, 0, 0}, 0});
        if (Rv)
            Curves.push_back({{0, 0, 255}, 0});
        if (Xv)
            Curves.push_back({{0, 255, 0}, 0});
        ++Cycles;
        FirstPointSeen = false;
        Dropped = false;
        return {TDispMode::SWR, Rv, Xv, VisibleMin, VisibleMax, int(Curves.size())};
    }
    // Once the cycle is dropped, colour calls are ignored, so indexes into curves that Clear
    // removed do not reach At.
    void SetCurveColor(int index, TRgb color) override
    {
        std::lock_guard lock(M);
        if (Dropped)
            return;
        At(index).Color = color;
    }
    // The x and y values are not kept; only the per-curve point count matters to the tests.
    void AddPoint(int index, double, double) override
    {
        std::lock_guard lock(M);
        if (Dropped)
            return;
        At(index).Points++;
        // Only the first point of each cycle takes the snapshot, so SweepingCounts gets one entry
        // per cycle that reached a point.
        if (!FirstPointSeen) {
            FirstPointSeen = true;
            SweepingCounts << int(Curves.size());
            ColoursAtFirstPoint.clear();
            for (const TCurveRec &c : Curves)
                ColoursAtFirstPoint << c.Color;
        }
    }
    // Curves are erased from the front, the oldest track first, until keepCurves remain.
    void TrimTracks(int keepCurves) override
    {
        std::lock_guard lock(M);
        while (int(Curves.size()) > keepCurves)
            Curves.erase(Curves.begin());
        TrimmedCounts << int(Curves.size());
    }

    // Set by the test from its own thread; it lasts until the next StartCycle.
    void DropCycle() override
    {
        std::lock_guard lock(M);
        Dropped = true;
    }
    // Read without the lock; Dropped is atomic.
    bool CycleDropped() const override { return Dropped; }

    int Count()
    {
        std::lock_guard lock(M);
        return int(Curves.size());
    }
    int CycleCount()
    {
        std::lock_guard lock(M);
        return Cycles;
    }
    // Points of the oldest curve, 0 before there is one.
    int FirstCurvePoints()
    {
        std::lock_guard lock(M);
        return Curves.empty() ? 0 : Curves[0].Points;
    }
    int Trims()
    {
        std::lock_guard lock(M);
        return int(TrimmedCounts.size());
    }
    // Leaves the counters and the dropped flag alone, so the worker's next indexed call fails in
    // At unless the cycle was dropped first.
    void Clear()
    {
        std::lock_guard lock(M);
        Curves.clear();
    }

    // Guards every member but Dropped. The tests read the lists directly only after the worker has
    // stopped.
    std::mutex M;
    std::vector<TCurveRec> Curves;
    QList<int> SweepingCounts, TrimmedCounts;
    QList<TRgb> ColoursAtFirstPoint;
    int Cycles = 0;
    bool FirstPointSeen = false;
    std::atomic<bool> Dropped{false};

private:
    // An index outside the current curves throws "no curve N"; that is the error the "tracks
    // cleared under it" row expects.
    TCurveRec &At(int index)
    {
        if (index < 0 || index >= int(Curves.size()))
            throw std::runtime_error("no curve " + std::to_string(index));
        return Curves[size_t(index)];
    }
};

} // namespace

class TestRepThread : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimPort> FRig;

    // The old simulator is destroyed before the new one is built, so two never exist at once.
    void Open(bool paced = false)
    {
        TSimOptions opt;
        opt.Paced = paced;
        FRig.reset();
        FRig = std::make_unique<TSimPort>(opt);
    }

private slots:
    // Every test starts with a fresh, unpaced simulator.
    void init() { Open(); }
    void cleanupTestCase() { FRig.reset(); }

    void fadeColor_data()
    {
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("g");
        // The expected green/blue levels fit 255·(k−d)/(k+1) rounded down: 765/4 = 191.25 gives
        // 191 and 510/4 = 127.5 gives 127. The oldest track (d = 0) is palest.
        QTest::newRow("oldest of 3") << 0 << 3 << 191;
        QTest::newRow("middle of 3") << 1 << 3 << 127;
        QTest::newRow("newest older of 3") << 2 << 3 << 63;
        QTest::newRow("one older") << 0 << 1 << 127;
    }

    void fadeColor()
    {
        QFETCH(int, d);
        QFETCH(int, k);
        QFETCH(int, g);
        // Channels at 0 rise to g, and the channel at 255 keeps the hue.
        QCOMPARE(FadeColor({255, 0, 0}, d, k), (TRgb{255, g, g}));
        QCOMPARE(FadeColor({0, 0, 255}, d, k), (TRgb{g, g, 255}));
        QCOMPARE(FadeColor({0, 255, 0}, d, k), (TRgb{g, 255, g}));
    }

    void cyclesTrimAndFade_data()
    {
        QTest::addColumn<bool>("rv");
        QTest::addColumn<bool>("xv");
        QTest::newRow("R and X") << true << true;
        QTest::newRow("only X") << false << true;
        QTest::newRow("plain") << false << false;
    }

    void cyclesTrimAndFade()
    {
        // Limit 4: from the fifth cycle on, 5 tracks while sweeping and 4
        // after the trimming; the older tracks' curves faded by their age.
        QFETCH(bool, rv);
        QFETCH(bool, xv);
        // Curves per track: the main curve plus the R and X curves shown.
        const int nc = 1 + rv + xv;
        TFakeTracks tracks;
        tracks.Rv = rv;
        tracks.Xv = xv;
        // A sweep of 1–2 MHz in 10 steps, with a limit of 4 tracks.
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 1000000, 2000000, 10, 4);
        worker.Start();
        QVERIFY(WaitFor([&] { return tracks.CycleCount() >= 7; }));
        // An empty string means the worker ended without an error.
        QCOMPARE(worker.Stop(), QString());

        QList<int> sweeping;
        // Cycle n sweeps with min(n, 5) tracks; with nc = 2, for example, cycle 3 has 6 curves.
        for (int cycle = 1; cycle <= 6; ++cycle)
            sweeping << std::min(cycle, 5) * nc;
        QCOMPARE(tracks.SweepingCounts.mid(0, 6), sweeping);
        // The first four trims keep everything; from the fifth on, 4 tracks remain.
        for (int i = 4; i < tracks.TrimmedCounts.size(); ++i)
            QCOMPARE(tracks.TrimmedCounts[i], 4 * nc);

        // The last cycle that reached its first point: k = 4 older tracks.
        const QList<TRgb> &c = tracks.ColoursAtFirstPoint;
        // Oldest first: track d's main curve is at d·nc, R right after it, X last.
        QCOMPARE(int(c.size()), 5 * nc);
        for (int d = 0; d < 4; ++d) {
            QCOMPARE(c[d * nc], FadeColor({255, 0, 0}, d, 4));
            if (xv)
                QCOMPARE(c[d * nc + nc - 1], FadeColor({0, 255, 0}, d, 4));
            if (rv)
                QCOMPARE(c[d * nc + 1], FadeColor({0, 0, 255}, d, 4));
        }
        // The track being swept is drawn unfaded.
        QCOMPARE(c[4 * nc], (TRgb{255, 0, 0}));
        // No exchange with the analyzer is left open after Stop.
        QVERIFY(!ExchangeBusy());
    }

    void sweepsTheVisibleWindow_data()
    {
        QTest::addColumn<double>("visMin");
        QTest::addColumn<double>("visMax");
        QTest::addColumn<QByteArray>("f");
        QTest::addColumn<QByteArray>("r");
        // The 3–6 MHz range in 30 steps: a 1 MHz window gives a step of 33333 Hz with 31 points.
        QTest::newRow("middle third") << 4000000.0 << 5000000.0 << QByteArray("f 4000000") << QByteArray("r 33333 31");
        // The window is cut to the range, giving a step of 3 MHz/30 = 100000 Hz.
        QTest::newRow("wider than the range") << 0.0 << 9000000.0 << QByteArray("f 3000000") << QByteArray("r 100000 31");
        // 3000000.5 and 3000030.5 round to the even 3000000 and 3000030, giving a start of 3000000
        // and a step of 1 Hz.
        QTest::newRow("rounding half to even") << 3000000.5 << 3000030.5 << QByteArray("f 3000000") << QByteArray("r 1 31");
    }

    void sweepsTheVisibleWindow()
    {
        QFETCH(double, visMin);
        QFETCH(double, visMax);
        TFakeTracks tracks;
        tracks.VisibleMin = visMin;
        tracks.VisibleMax = visMax;
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 3000000, 6000000, 30, 2);
        // Cleared before the start, so the first two commands logged are the worker's own.
        FRig->Sim.ClearLog();
        worker.Start();
        QVERIFY(WaitFor([&] { return tracks.CycleCount() >= 2; }));
        worker.Stop();
        const QList<QByteArray> wire = FRig->Sim.ReceivedCommands();
        QVERIFY(wire.size() >= 2);
        QTEST(wire[0], "f");
        QTEST(wire[1], "r");
    }

    void pauseFinishesTheCycleThenIdles()
    {
        TFakeTracks tracks;
        tracks.Rv = true;
        Open(true); // paced: a pass takes about 100 ms
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 1000000, 2000000, 20, 4);
        worker.Start();
        // Pausing mid-pass must let the cycle finish both passes and its one trim, then send
        // nothing more.
        QVERIFY(WaitFor([&] { return tracks.FirstCurvePoints() > 3; }));
        worker.SetPaused(true);
        QVERIFY(WaitFor([&] { return tracks.Trims() == 1; }));
        QVERIFY(FRig->Sim.WaitForCommands(6, 2000)); // f r f z1 r z0, z0 still on the line
        // No further command may come during 400 ms, and the cycle count stays 1 until the worker
        // resumes.
        const int handled = FRig->Sim.CommandsHandled();
        QTest::qWait(400);
        QCOMPARE(FRig->Sim.CommandsHandled(), handled);
        QCOMPARE(FRig->Sim.ReceivedCommands().last(), QByteArray("z0"));
        QCOMPARE(tracks.CycleCount(), 1);
        worker.SetPaused(false);
        QVERIFY(WaitFor([&] { return tracks.CycleCount() == 2; }));
        worker.Stop();
    }

    void stopInThePlainPassReadsItsReplies()
    {
        TFakeTracks tracks;
        tracks.Rv = tracks.Xv = true;
        Open(true);
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 1000000, 2000000, 40, 4);
        FRig->Sim.ClearLog();
        worker.Start();
        QVERIFY(WaitFor([&] { return tracks.FirstCurvePoints() >= 5; }));
        QElapsedTimer t;
        t.start();
        // Stop returns only after the paced pass has been read to its end, so it takes more than
        // 50 ms.
        QCOMPARE(worker.Stop(), QString());
        QVERIFY(t.elapsed() > 50); // it waited for the rest of the pass
        // Points stop being added once the stop is asked, so the 41-point pass is never full.
        QVERIFY(tracks.Curves[0].Points < 41);
        // No series pass and no trim follow the stopped plain pass.
        QCOMPARE(FRig->Sim.ReceivedCommands(), (QList<QByteArray>{"f 1000000", "r 25000 41"}));
        QVERIFY(tracks.TrimmedCounts.isEmpty());
        QVERIFY(!ExchangeBusy());
        // The next exchange gets its own reply, not a left-over reading.
        QVERIFY(FRig->Sim.WaitForCommands(2, 1000));
        FRig->Sim.SetPaced(false);
        TFakeTracks again;
        TRepThread next(again, CalibrationOf(FRig->Sim), 1000000, 2000000, 5, 1);
        next.Start();
        QVERIFY(WaitFor([&] { return again.CycleCount() >= 2; }));
        QCOMPARE(next.Stop(), QString());
    }

    // The user clears the tracks mid-cycle: the pass under way is read off
    // the wire and dropped, no second pass starts, and the next cycle sweeps
    // into a new track; the worker never ends by itself.
    void aDroppedCycleGivesWayToTheNext()
    {
        TFakeTracks tracks;
        tracks.Rv = true;
        Open(true);
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 1000000, 2000000, 40, 4);
        FRig->Sim.ClearLog();
        worker.Start();
        QVERIFY(WaitFor([&] { return tracks.FirstCurvePoints() >= 3; }));
        // The cycle is dropped before Clear, so AddPoint and SetCurveColor return early instead of
        // throwing "no curve", as they do in the errors test.
        tracks.DropCycle();
        tracks.Clear();
        QVERIFY(WaitFor([&] { return tracks.CycleCount() == 2 && tracks.FirstCurvePoints() == 41; }));
        QVERIFY(!worker.Ended());
        // Only the new track's main and R curves remain after Clear.
        QCOMPARE(tracks.Count(), 2); // the new track's main and R curves only
        const QList<QByteArray> wire = FRig->Sim.ReceivedCommands();
        // The dropped cycle sends no series pass: the next f and r start cycle 2.
        QCOMPARE(wire.mid(0, 4), (QList<QByteArray>{"f 1000000", "r 25000 41", "f 1000000", "r 25000 41"}));
        QCOMPARE(worker.Stop(), QString());
        QVERIFY(tracks.TrimmedCounts.size() <= 1); // the dropped cycle trimmed nothing
        QVERIFY(!ExchangeBusy());
    }

    void errorsEndTheWorkerAndAreReported_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        // Clear without a drop makes the worker's next AddPoint throw from At.
        QTest::newRow("tracks cleared under it") << "clear" << "no curve";
        QTest::newRow("analyzer hangs up") << "hangup" << "Port Not Open";
        QTest::newRow("port closed") << "close" << "Port Not Open";
    }

    void errorsEndTheWorkerAndAreReported()
    {
        QFETCH(QString, fault);
        TFakeTracks tracks;
        tracks.Rv = true;
        Open(true);
        TRepThread worker(tracks, CalibrationOf(FRig->Sim), 1000000, 2000000, 40, 4);
        QString reported = QStringLiteral("not reported");
        // Called with the error text when the worker ends on its own.
        worker.OnEnded = [&](const QString &e) { reported = e; };
        worker.Start();
        QVERIFY(WaitFor([&] { return tracks.FirstCurvePoints() >= 3; }));
        if (fault == "clear")
            tracks.Clear();
        else if (fault == "hangup")
            FRig->Sim.Stop();
        else
            ClosePort();
        // Waits up to 7 s, so that a paced pass can end after the fault.
        QVERIFY(WaitFor([&] { return reported != QStringLiteral("not reported"); }, 7000));
        QVERIFY(worker.Ended());
        QFETCH(QString, error);
        QVERIFY2(reported.startsWith(error), qPrintable(reported));
        // Stop hands back the same error that OnEnded reported.
        QCOMPARE(worker.Stop(), reported);
        QVERIFY(!ExchangeBusy());
    }
};

QTEST_GUILESS_MAIN(TestRepThread)
#include "tst_repthread.moc"
