// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep controller without a window, over the simulator: what each
// command does in each state (what the controller announced, what came of
// the command, what the analyzer was sent).
#include "SimCalibration.h"
#include "SimPort.h"

#include "ExchangeGuard.h"
#include "ReplyDrain.h"
#include "Sweep.h"
#include "SweepController.h"

#include <QtTest>

#include <atomic>

using namespace Vantrel;

namespace {

// A single sweep: 1 to 2 MHz in 10 intervals (11 readings); a repeat cycle:
// 3 to 4 MHz in 5 intervals. The wire shows them as "S" and "R".
constexpr int kSinglePoints = 11;

// The repeat mode's tracks kept as counts, as the graph's would be.
class TCountedTracks final : public TRepeatTracks
{
public:
    explicit TCountedTracks(std::atomic<int> &points) : FPoints(points) {}

    TCycleStart StartCycle() override
    {
        FDropped = false;
        TCycleStart c;
        c.VisibleMinX = 3000000;
        c.VisibleMaxX = 4000000;
        c.CurveCount = ++FCurves;
        return c;
    }
    void SetCurveColor(int, TRgb) override {}
    void AddPoint(int, double, double) override
    {
        if (!FDropped)
            ++FPoints;
    }
    void TrimTracks(int keepCurves) override { FCurves = std::min(FCurves, keepCurves); }
    void DropCycle() override { FDropped = true; }
    bool CycleDropped() const override { return FDropped; }

private:
    std::atomic<bool> FDropped{false};
    int FCurves = 0; // UI thread only
    std::atomic<int> &FPoints;
};

QString OutcomeText(TCommandOutcome o)
{
    switch (o) {
    case TCommandOutcome::Done:
        return QStringLiteral("done");
    case TCommandOutcome::Stopping:
        return QStringLiteral("stopping");
    case TCommandOutcome::Refused:
        break;
    }
    return QStringLiteral("refused");
}

QString CommandName(TSingleSweep c)
{
    return c == TSingleSweep::Run ? QStringLiteral("Run") : QStringLiteral("New");
}

// The commands as sweeps: "S" for a single sweep's "f" and "r", "R" for a
// repeat cycle's, runs of "R" as one "R+"; anything else as it was sent.
QString WireText(const QList<QByteArray> &wire)
{
    QStringList tokens;
    for (qsizetype i = 0; i < wire.size(); ++i) {
        const bool pair = i + 1 < wire.size();
        QString t = QString::fromLatin1(wire[i]);
        if (pair && wire[i] == "f 1000000" && wire[i + 1] == "r 100000 11") {
            t = QStringLiteral("S");
            ++i;
        } else if (pair && wire[i] == "f 3000000" && wire[i + 1] == "r 200000 6") {
            t = QStringLiteral("R+");
            ++i;
        }
        if (t == QStringLiteral("R+") && !tokens.isEmpty() && tokens.last() == t)
            continue;
        tokens << t;
    }
    return tokens.join(u' ');
}

} // namespace

class TestSweepController : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimPort> FRig;
    std::unique_ptr<TSweepController> FCtl;
    std::atomic<int> FRepeatPoints{0}; // what the repeat runs added
    QStringList FLog;
    int FSweepPoints = 0;

    void Log(const QString &entry) { FLog << entry; }

    // A single sweep into nothing; hook runs after every reading, as a UI
    // event would arrive there.
    TSweepController::TSweepFn Sweep(const std::function<void(int point)> &hook)
    {
        return [this, hook](const std::function<bool()> &stopRequested) {
            TSweepSink sink;
            sink.AddMain = [this](qint32, double) { ++FSweepPoints; };
            sink.AfterPoint = [this, hook] {
                hook(FSweepPoints);
                ProcessUiEvents();
            };
            sink.StopRequested = stopRequested;
            RunSweep(CalibrationOf(FRig->Sim), {1000000, 2000000, 10, TDispMode::SWR, false, false}, sink);
        };
    }

    TRepeatStart RepeatJob()
    {
        return {std::make_unique<TCountedTracks>(FRepeatPoints), CalibrationOf(FRig->Sim), 3000000, 4000000, 5, 2};
    }

    void Issue(const QString &command)
    {
        if (command == QStringLiteral("Run") || command == QStringLiteral("New")) {
            const TSingleSweep c = command == QStringLiteral("Run") ? TSingleSweep::Run : TSingleSweep::New;
            Log(OutcomeText(FCtl->Single(c, Sweep([](int) {}))));
        } else if (command == QStringLiteral("Escape")) {
            Log(OutcomeText(FCtl->Stop()));
        } else if (command == QStringLiteral("StartStop")) {
            Log(OutcomeText(FCtl->StartStop([this] { return RepeatJob(); })));
        } else if (command == QStringLiteral("Resume")) {
            Log(OutcomeText(FCtl->Resume()));
        } else if (command == QStringLiteral("Close")) {
            Log(FCtl->RequestClose() ? QStringLiteral("close now") : QStringLiteral("close later"));
        } else {
            QFAIL(qPrintable(command));
        }
    }

    void WaitForRepeatPoints(int points)
    {
        QTRY_VERIFY_WITH_TIMEOUT(FRepeatPoints >= points, 5000);
    }

private slots:
    void init()
    {
        FRig = std::make_unique<TSimPort>();
        FCtl = std::make_unique<TSweepController>();
        FLog.clear();
        FSweepPoints = 0;
        FRepeatPoints = 0;
        connect(FCtl.get(), &TSweepController::BusyChanged, this,
                [this](bool busy) { Log(busy ? QStringLiteral("busy") : QStringLiteral("idle")); });
        connect(FCtl.get(), &TSweepController::SweepStarted, this,
                [this](TSingleSweep c) { Log(QStringLiteral("sweep ") + CommandName(c)); });
        connect(FCtl.get(), &TSweepController::SweepEnded, this,
                [this](TSingleSweep c) { Log(QStringLiteral("end ") + CommandName(c)); });
        connect(FCtl.get(), &TSweepController::RepeatStarted, this, [this] { Log(QStringLiteral("repeat")); });
        connect(FCtl.get(), &TSweepController::RepeatEnded, this,
                [this](const QString &error) { Log(QStringLiteral("repeat end") + (error.isEmpty() ? "" : ": " + error)); });
        connect(FCtl.get(), &TSweepController::CloseDue, this, [this] { Log(QStringLiteral("close due")); });
    }

    void cleanup()
    {
        if (FCtl->Repeating())
            FCtl->StartStop({});
        FCtl.reset();
        FRig.reset();
        QVERIFY(!ExchangeBusy());
        QTRY_VERIFY(!ReplyDraining());
    }

    void commands_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("log");        // announced and answered, in order
        QTest::addColumn<QString>("wire");           // what the analyzer was sent
        QTest::addColumn<int>("sweepPoints");        // readings of the sweep under way, -1: none
        QTest::addColumn<bool>("repeatingAfter");

        using L = QStringList;
        QTest::newRow("idle, Run") << "idle" << L{"Run"} << L{"busy", "sweep Run", "end Run", "idle", "done"} << "S"
                                   << -1 << false;
        QTest::newRow("idle, New") << "idle" << L{"New"} << L{"busy", "sweep New", "end New", "idle", "done"} << "S"
                                   << -1 << false;
        QTest::newRow("idle, Escape") << "idle" << L{"Escape"} << L{"refused"} << "" << -1 << false;
        QTest::newRow("idle, Start") << "idle" << L{"StartStop"} << L{"repeat", "done"} << "R+" << -1 << true;
        QTest::newRow("idle, Close") << "idle" << L{"Close"} << L{"close now"} << "" << -1 << false;
        QTest::newRow("idle, Resume refused: never started") << "idle" << L{"Resume"} << L{"refused"} << "" << -1 << false;

        // The command arrives while the Run sweep waits for its fourth reading.
        QTest::newRow("Run sweeping, Run stops it")
            << "sweeping" << L{"Run"} << L{"stopping", "end Run", "idle"} << "S" << 3 << false;
        QTest::newRow("Run sweeping, New refused")
            << "sweeping" << L{"New"} << L{"refused", "end Run", "idle"} << "S" << kSinglePoints << false;
        QTest::newRow("Run sweeping, Escape stops it")
            << "sweeping" << L{"Escape"} << L{"stopping", "end Run", "idle"} << "S" << 3 << false;
        QTest::newRow("Run sweeping, Start refused")
            << "sweeping" << L{"StartStop"} << L{"refused", "end Run", "idle"} << "S" << kSinglePoints << false;
        QTest::newRow("Run sweeping, Close stops it and closes after")
            << "sweeping" << L{"Close"} << L{"close later", "end Run", "idle", "close due"} << "S" << 3 << false;

        // Another exchange of the UI thread (the identification) is under way.
        QTest::newRow("exchanging, New refused") << "exchanging" << L{"New"} << L{"refused", "idle"} << "" << -1 << false;
        QTest::newRow("exchanging, Start refused")
            << "exchanging" << L{"StartStop"} << L{"refused", "idle"} << "" << -1 << false;
        QTest::newRow("exchanging, Close after it")
            << "exchanging" << L{"Close"} << L{"close later", "idle", "close due"} << "" << -1 << false;

        QTest::newRow("repeating, Run refused") << "repeating" << L{"Run"} << L{"refused"} << "R+" << -1 << true;
        QTest::newRow("repeating, Resume refused") << "repeating" << L{"Resume"} << L{"refused"} << "R+" << -1 << true;
        QTest::newRow("repeating, Escape ignored") << "repeating" << L{"Escape"} << L{"refused"} << "R+" << -1 << true;
        QTest::newRow("repeating, Stop")
            << "repeating" << L{"StartStop"} << L{"busy", "idle", "repeat end", "done"} << "R+" << -1 << false;
        // The clean-up of the stopped run must not end the new one.
        QTest::newRow("repeating, Stop then Start")
            << "repeating" << L{"StartStop", "StartStop"}
            << L{"busy", "idle", "repeat end", "done", "repeat", "done"} << "R+" << -1 << true;
        QTest::newRow("repeating, Close stops it")
            << "repeating" << L{"Close"} << L{"busy", "idle", "repeat end", "close now"} << "R+" << -1 << false;
    }

    void commands()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, commands);
        QFETCH(int, sweepPoints);
        auto issueAll = [&] {
            FLog.clear();
            for (const QString &c : commands)
                Issue(c);
        };

        if (state == QStringLiteral("sweeping")) {
            bool issued = false;
            FCtl->Single(TSingleSweep::Run, Sweep([&](int point) {
                if (point == 3 && !issued) {
                    issued = true;
                    issueAll();
                }
            }));
            QVERIFY(issued);
        } else if (state == QStringLiteral("exchanging")) {
            TSweepController::TBusy busy(*FCtl);
            issueAll();
        } else if (state == QStringLiteral("repeating")) {
            QCOMPARE(FCtl->StartStop([this] { return RepeatJob(); }), TCommandOutcome::Done);
            WaitForRepeatPoints(6);
            issueAll();
        } else {
            issueAll();
        }
        const int before = FRepeatPoints;
        // Whatever the commands left queued (a worker's clean-up, a deferred
        // close) has run, and a repeat run still going has swept on.
        QTest::qWait(150);

        QTEST(FLog, "log");
        QTEST(WireText(FRig->Sim.ReceivedCommands()), "wire");
        if (sweepPoints >= 0)
            QCOMPARE(FSweepPoints, sweepPoints);
        QTEST(FCtl->Repeating(), "repeatingAfter");
        if (FCtl->Repeating())
            WaitForRepeatPoints(before + 6);
        QVERIFY(!FCtl->Exchanging());
    }

    // A stopped sweep leaves the analyzer finishing its reply: the next one
    // waits until it is quiet, the notice saying so meanwhile, and both end
    // as asked.
    void stoppedSweepThenNext()
    {
        FRig.reset();
        FRig = std::make_unique<TSimPort>(TSimOptions{}); // paced, as on the line
        QList<TDrainNotice> notices;
        connect(FCtl.get(), &TSweepController::DrainNoticeChanged, this,
                [&notices](TDrainNotice notice) { notices << notice; });
        FCtl->Single(TSingleSweep::New, Sweep([this](int point) {
            if (point == 2)
                FCtl->Stop();
        }));
        QCOMPARE(FSweepPoints, 2);
        QVERIFY(ReplyDraining());
        QCOMPARE(notices, QList<TDrainNotice>{TDrainNotice::Stopped});
        FSweepPoints = 0;
        QList<TDrainNotice> atFirstPoint;
        QCOMPARE(FCtl->Single(TSingleSweep::Run, Sweep([&](int point) {
                     if (point == 1)
                         atFirstPoint = notices;
                 })),
                 TCommandOutcome::Done);
        QCOMPARE(FSweepPoints, kSinglePoints);
        QCOMPARE(WireText(FRig->Sim.ReceivedCommands()), QStringLiteral("S S"));
        const QList<TDrainNotice> all{TDrainNotice::Stopped, TDrainNotice::NextWaits, TDrainNotice::None};
        QCOMPARE(atFirstPoint, all);
        QCOMPARE(notices, all);
    }

    // A change of the tracks: refused during a single sweep; during the
    // repeat mode it runs, and the worker goes on with its next cycle.
    void changeTracks()
    {
        bool changed = false;
        const auto change = [&changed] { changed = true; };
        bool during = true;
        FCtl->Single(TSingleSweep::New, Sweep([&](int) { during = during && !FCtl->ChangeTracks(change); }));
        QVERIFY(during);
        QVERIFY(!changed);
        QVERIFY(FCtl->ChangeTracks(change));
        QVERIFY(changed);

        changed = false;
        QCOMPARE(FCtl->StartStop([this] { return RepeatJob(); }), TCommandOutcome::Done);
        WaitForRepeatPoints(3);
        QVERIFY(!FCtl->TracksLocked());
        QVERIFY(FCtl->ChangeTracks(change));
        QVERIFY(changed);
        const int before = FRepeatPoints;
        WaitForRepeatPoints(before + 12); // two more cycles' worth
        QVERIFY(FCtl->Repeating());
        QVERIFY(FLog.filter(QStringLiteral("repeat end")).isEmpty());
    }

    // The worker ends by itself: its error is announced once, and the
    // repeat mode can start again.
    void repeatErrorEndsIt()
    {
        FRig.reset();
        FRig = std::make_unique<TSimPort>(TSimOptions{});
        QCOMPARE(FCtl->StartStop([this] { return RepeatJob(); }), TCommandOutcome::Done);
        WaitForRepeatPoints(3);
        FRig->Sim.Stop(); // the analyzer hangs up
        QTRY_VERIFY_WITH_TIMEOUT(!FCtl->Repeating(), 7000);
        QCOMPARE(FLog.filter(QStringLiteral("repeat end")), QStringList{QStringLiteral("repeat end: Port Not Open")});
        QVERIFY(!FCtl->IsBusy());
    }

    // The analyzer came back after its loss had ended the worker: Resume
    // goes on into the same tracks, and Stop ends it as usual.
    void resumeAfterTheAnalyzerCameBack()
    {
        FRig.reset();
        FRig = std::make_unique<TSimPort>(TSimOptions{});
        QCOMPARE(FCtl->StartStop([this] { return RepeatJob(); }), TCommandOutcome::Done);
        WaitForRepeatPoints(3);
        FRig->Sim.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!FCtl->Repeating(), 7000);
        FRig->Sim.Start();
        FRig->Sim.ClearLog();
        OpenPort(FRig->Sim.PortName());
        const int before = FRepeatPoints;
        FLog.clear();
        QCOMPARE(FCtl->Resume(), TCommandOutcome::Done);
        QVERIFY(FCtl->Repeating());
        WaitForRepeatPoints(before + 3);
        QCOMPARE(FCtl->StartStop({}), TCommandOutcome::Done);
        QCOMPARE(FLog, (QStringList{"repeat", "busy", "idle", "repeat end"}));
        QVERIFY(WireText(FRig->Sim.ReceivedCommands()).startsWith(QLatin1String("R")));
    }
};

QTEST_GUILESS_MAIN(TestSweepController)
#include "TestSweepController.moc"
