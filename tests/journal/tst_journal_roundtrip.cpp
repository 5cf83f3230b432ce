// SPDX-License-Identifier: GPL-3.0-or-later
// A sweep of the simulated analyzer recorded into the journal through the
// sweep's raw readings, read back and computed again: the same values as on
// screen, in each display mode.
#include "AnalyzerCommands.h"
#include "JournalRig.h"
#include "SimPort.h"
#include "SimCalibration.h"
#include "Sweep.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Vantrel;

Q_DECLARE_METATYPE(Vantrel::TDispMode)

class TestJournalRoundTrip : public QObject
{
    Q_OBJECT

    TSimPort FSim;

public:
    // Every data row shares this one simulator, so the dipole load set here holds for each mode.
    TestJournalRoundTrip() { FSim.Sim.SetLoad(TSimLoad{TSimLoadKind::Dipole, 0, 0}); }

private slots:

    void sweepComesBackInEveryMode_data()
    {
        QTest::addColumn<TDispMode>("mode");
        QTest::newRow("swept in SWR") << TDispMode::SWR;
        QTest::newRow("swept in Gamma") << TDispMode::Gamma;
        QTest::newRow("swept in return loss") << TDispMode::ReturnLoss;
    }

    void sweepComesBackInEveryMode()
    {
        QFETCH(TDispMode, mode);
        const TCalibrationData cb = CalibrationOf(FSim.Sim);
        // Points is 100 here, yet 101 points come back below: one more than Points.
        const TSweepSettings settings{6000000, 8000000, 100, mode, true, true};
        std::vector<double> shown;
        std::vector<TRX> rx;
        QTemporaryDir dir;
        TJournal journal(dir.path());
        TSweepSink sink;
        sink.AddMain = [&](qint32, double v) { shown.push_back(v); };
        sink.AddRX = [&](qint32, const TRX &r) { rx.push_back(r); };
        // The journal gets the raw counts, not the shown values, so everything checked below is
        // computed again from them.
        sink.RawReading = [&](int pass, qint32 i, qint32 f, qint32 v) { journal.AddReading(pass, i, f, v); };
        journal.BeginSweep({"Simulator", "sim", settings.Start, settings.Stop, settings.Points, int(mode), true, true},
                           cb);
        QCOMPARE(RunSweep(cb, settings, sink), TSweepEnd::Completed);
        journal.EndSweep(kJournalComplete);
        // Waits for the journal's writes so that the reader opened next sees the whole sweep.
        journal.WaitWritten();

        // The directory is new, so the sweep just recorded is sweep 1.
        const TRecordedSweep back = TJournalReader(journal.Path(), true).Load(1);
        QCOMPARE(back.Points.size(), size_t(101));
        QCOMPARE(back.Row.DispMode, int(mode));
        // Gamma of a shown value; none where SWR's cap hides it.
        auto gammaOf = [](TDispMode m, double v) -> std::optional<double> {
            switch (m) {
            // SWR's cap is 10, which as Gamma is (10 - 1) / (10 + 1) = 9/11; a value at or above
            // the cap is left out on either side.
            case TDispMode::SWR: return v < 10 ? std::optional(SWRToGamma(v)) : std::nullopt;
            case TDispMode::Gamma: return v < 9.0 / 11 ? std::optional(v) : std::nullopt;
            // Return loss is turned into SWR so that the same cap of 10 applies.
            case TDispMode::ReturnLoss: return RLToSWR(v) < 10 ? std::optional(RLToGamma(v)) : std::nullopt;
            }
            return std::nullopt;
        };
        int compared = 0;
        for (TDispMode other : {TDispMode::SWR, TDispMode::Gamma, TDispMode::ReturnLoss}) {
            // Each mode, including the one swept in, is computed again from the recorded
            // calibration and readings alone.
            const std::vector<TRecomputedPoint> again = RecomputeSweep(back.Calibration, back.Points, other);
            QCOMPARE(again.size(), shown.size());
            for (size_t i = 0; i < again.size(); ++i) {
                // R and X do not depend on the display mode, so they match in every pass.
                QCOMPARE(again[i].RX->R, rx[i].R);
                QCOMPARE(again[i].RX->X, rx[i].X);
                if (other == mode) {
                    // In the mode it was swept in, the value must come back exactly, not merely
                    // close.
                    QCOMPARE(again[i].Main, shown[i]);
                    continue;
                }
                const auto was = gammaOf(mode, shown[i]), is = gammaOf(other, again[i].Main);
                if (was && is) {
                    QVERIFY(std::abs(*was - *is) < 1e-9);
                    ++compared;
                }
            }
        }
        QVERIFY(compared > 20); // the dipole's dip lies within the caps
    }
};

QTEST_GUILESS_MAIN(TestJournalRoundTrip)
#include "tst_journal_roundtrip.moc"
