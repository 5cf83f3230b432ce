// SPDX-License-Identifier: GPL-3.0-or-later
// A sweep computed again from its raw counts equals what the live sweep gave,
// in every display mode.
#include "AnalyzerCommands.h"
#include "Recompute.h"
#include "SimCalibration.h"
#include "SimPort.h"
#include "Sweep.h"

#include <QtTest>

#include <map>

using namespace Vantrel;

// TDispMode must be a registered metatype to serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Vantrel::TDispMode)

class TestRecompute : public QObject
{
    Q_OBJECT

    TSimPort FSim;

public:
    // A dipole gives values that change along the sweep, which the check at the end of
    // liveSweepComesBack needs.
    TestRecompute() { FSim.Sim.SetLoad(TSimLoad{TSimLoadKind::Dipole, 0, 0}); }

private slots:

    void liveSweepComesBack_data()
    {
        QTest::addColumn<TDispMode>("mode");
        QTest::addColumn<bool>("rx");
        QTest::newRow("SWR with R and X") << TDispMode::SWR << true;
        QTest::newRow("Gamma with R and X") << TDispMode::Gamma << true;
        QTest::newRow("return loss with R and X") << TDispMode::ReturnLoss << true;
        QTest::newRow("SWR alone") << TDispMode::SWR << false;
    }

    void liveSweepComesBack()
    {
        QFETCH(TDispMode, mode);
        QFETCH(bool, rx);
        const TCalibrationData cb = CalibrationOf(FSim.Sim);
        std::vector<std::pair<qint32, double>> main;
        std::vector<std::pair<qint32, TRX>> rxs;
        // A map keyed by index gives the points back in index order. The plain pass (pass 0)
        // creates each entry; the series pass fills it in through at(), which throws if the plain
        // pass never gave that index.
        std::map<qint32, TRawPoint> raw; // by index
        TSweepSink sink;
        sink.AddMain = [&](qint32 f, double v) { main.emplace_back(f, v); };
        sink.AddRX = [&](qint32 f, const TRX &r) { rxs.emplace_back(f, r); };
        sink.RawReading = [&](int pass, qint32 i, qint32 f, qint32 v) {
            if (pass == 0)
                raw[i] = TRawPoint{f, v, std::nullopt};
            else
                raw.at(i).RawSeries = v;
        };
        // The same calibration and mode are used for the live sweep and the recomputation, so both
        // results must match.
        QCOMPARE(RunSweep(cb, {6000000, 8000000, 40, mode, rx, rx}, sink), TSweepEnd::Completed);

        std::vector<TRawPoint> points;
        for (const auto &[i, p] : raw)
            points.push_back(p);
        // Recomputes from the raw counts alone, without the analyzer.
        const std::vector<TRecomputedPoint> again = RecomputeSweep(cb, points, mode);
        QCOMPARE(again.size(), main.size());
        // The R/X sink is called once per point only when the series pass runs.
        QCOMPARE(rxs.size(), rx ? main.size() : size_t(0));
        for (size_t i = 0; i < again.size(); ++i) {
            QCOMPARE(again[i].Freq, main[i].first);
            QCOMPARE(again[i].Main, main[i].second);
            QCOMPARE(again[i].RX.has_value(), rx);
            if (rx) {
                QCOMPARE(again[i].RX->R, rxs[i].second.R);
                QCOMPARE(again[i].RX->X, rxs[i].second.X);
            }
        }
        // The dipole's dip is in there: the values are not all the same.
        QVERIFY(std::minmax_element(main.begin(), main.end(), [](auto &a, auto &b) { return a.second < b.second; })
                    .first->second < std::max_element(main.begin(), main.end(), [](auto &a, auto &b) {
                        return a.second < b.second;
                    })->second);
    }

    void conversionErrorsPassThrough()
    {
        // 151 MHz is refused, as in ReadingInterval's frequencyLimit test.
        const TRawPoint tooHigh{151000000, 100, std::nullopt};
        // The runtime_error thrown for a point reaches the caller of RecomputeSweep.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 RecomputeSweep(TCalibrationData{}, std::span(&tooHigh, 1), TDispMode::SWR));
    }
};

QTEST_GUILESS_MAIN(TestRecompute)
#include "tst_recompute.moc"
