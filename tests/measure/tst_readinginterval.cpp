// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingInterval.h"
#include "CalibrationData.h"
#include "Conversions.h"
#include "ErrorOf.h"
#include "SimModel.h"

#include <QtTest>

#include <algorithm>
#include <limits>

using namespace Vantrel;

namespace {

// A perfect calibration of the simulated analyzer.
TCalibrationData SimCalibration()
{
    TCalibrationData cb;
    // Slot k-1 holds SimModel's open level for k over the 150 slots; the returnLoss test relies on
    // a 7.1 MHz reading using ZeroLevel[6].
    for (int k = 1; k <= 150; ++k)
        cb.ZeroLevel[size_t(k - 1)] = SimModel::OpenLevel(k);
    cb.Slope = SimModel::Slope();
    return cb;
}

// A dipole load takes its impedance from the simulator alone, so r and x are used only for a fixed
// load.
TSimLoad LoadOf(bool dipole, double r, double x)
{
    return dipole ? TSimLoad{TSimLoadKind::Dipole, 0, 0} : TSimLoad{TSimLoadKind::Fixed, r, x};
}

// Each bound starts past any real value, so the first reading of BruteForce replaces all four.
struct TExtremes {
    double RLo = 1e300, RHi = -1e300, XLo = 1e300, XHi = -1e300;
};

// R and |X| over the whole box (inside as well as the edges) on a fine grid
// of return losses: each reading anywhere within one count of its nominal.
TExtremes BruteForce(double rl0, double rl1, double countDb)
{
    // Each offset runs from -countDb to +countDb in 200 steps of countDb/100, a hundredth of a
    // count: i = 0 gives -countDb, i = 100 the nominal, i = 200 +countDb.
    constexpr int kSteps = 200;
    TExtremes e;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            // A return loss above 0 dB is cut to 0, as ReadingInterval does for a reading over the
            // open level, so the grid covers what the interval may see.
            const TRX rx = CalcRX(std::min(0.0, rl0 + countDb * (2.0 * i / kSteps - 1)),
                                  std::min(0.0, rl1 + countDb * (2.0 * j / kSteps - 1)));
            e.RLo = std::min(e.RLo, rx.R);
            e.RHi = std::max(e.RHi, rx.R);
            e.XLo = std::min(e.XLo, rx.X);
            e.XHi = std::max(e.XHi, rx.X);
        }
    }
    return e;
}

} // namespace

// Checks ReadingInterval's one-count band on the return loss and RXInterval's bounds on R and |X|
// against a search of every reading the counts allow.
class TestReadingInterval : public QObject {
    Q_OBJECT
private slots:
    void returnLoss_data()
    {
        QTest::addColumn<qint32>("val");
        QTest::addColumn<qint32>("zero");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // The band is (val - zero) · slope ± slope: (1900 - 2000) · 0.02 = -2.0, giving -2.02 ..
        // -1.98.
        QTest::newRow("below the open level") << 1900 << 2000 << 0.02 << -2.02 << -1.98;
        // -1 · 0.02 = -0.02 gives -0.04 .. 0.0, the high end sitting exactly at 0 dB.
        QTest::newRow("one count below") << 1999 << 2000 << 0.02 << -0.04 << 0.0;
        QTest::newRow("at the open level") << 2000 << 2000 << 0.02 << -0.02 << 0.0;
        // 5 counts above give 0.08 .. 0.12 dB, and both ends are cut to 0.
        QTest::newRow("above the open level") << 2005 << 2000 << 0.02 << 0.0 << 0.0;
        // A negative slope turns counts above the open level into loss: 100 · -0.02 = -2.0.
        QTest::newRow("negative slope") << 2100 << 2000 << -0.02 << -2.02 << -1.98;
        QTest::newRow("uncalibrated") << 1500 << 0 << 0.0 << 0.0 << 0.0;
        // The difference, -4294967295, is more than qint32 can hold, so it must be formed in a
        // wider type; with slope 1 the band is that value ± 1.
        QTest::newRow("extreme counts") << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max()
                                        << 1.0 << -4294967296.0 << -4294967294.0;
    }
    void returnLoss()
    {
        QFETCH(qint32, val);
        QFETCH(qint32, zero);
        QFETCH(double, slope);
        QFETCH(double, low);
        QFETCH(double, high);
        // Only the slot and the slope a 7.1 MHz reading uses are set; the rest of the calibration
        // keeps its defaults.
        TCalibrationData cb;
        cb.Slope = slope;
        cb.ZeroLevel[6] = zero;
        const TReadingInterval r = ReadingInterval(cb, 7100000, val);
        QCOMPARE(r.RL.Low, low);
        QCOMPARE(r.RL.High, high);
        // Gamma and SWR follow through the display conversions, caps and all.
        QCOMPARE(r.Gamma.Low, RLToGamma(low));
        QCOMPARE(r.Gamma.High, RLToGamma(high));
        QCOMPARE(r.SWR.Low, RLToSWR(low));
        QCOMPARE(r.SWR.High, RLToSWR(high));
        // The plain reading lies inside.
        const double rl = cb.Cvt2RL(7100000, val);
        QVERIFY(r.RL.Low <= rl && rl <= r.RL.High);
    }

    // The request is refused at 151 MHz even with an empty calibration, and the error carries this
    // exact text.
    void frequencyLimit()
    {
        QCOMPARE(ErrorOf([] { ReadingInterval(TCalibrationData{}, 151000000, 100); }),
                 QString("Exceed max freq limit"));
    }

    // The simulator's counts for known loads, then the intervals against a
    // brute-force search of the whole box of return losses.
    void rxAgainstBruteForce_data()
    {
        // Each row gives a load and a frequency; the counts come from the simulator in a plain
        // pass and a series pass.
        QTest::addColumn<bool>("dipole");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<qint32>("freq");
        QTest::addColumn<bool>("atFloor"); // the detector bottoms out: the reading is not the load's
        // Only this row is marked atFloor, so only its load is left out of the check that the
        // interval holds the true impedance.
        QTest::newRow("50") << false << 50.0 << 0.0 << 14000000 << true;
        QTest::newRow("100") << false << 100.0 << 0.0 << 14000000 << false;
        QTest::newRow("25") << false << 25.0 << 0.0 << 14000000 << false;
        QTest::newRow("50+j50") << false << 50.0 << 50.0 << 14000000 << false;
        QTest::newRow("30-j40") << false << 30.0 << -40.0 << 14000000 << false;
        QTest::newRow("200+j0") << false << 200.0 << 0.0 << 3500000 << false;
        QTest::newRow("10+j10") << false << 10.0 << 10.0 << 3500000 << false;
        QTest::newRow("dipole at resonance") << true << 0.0 << 0.0 << 7100000 << false;
        QTest::newRow("dipole 10 kHz off") << true << 0.0 << 0.0 << 7110000 << false;
        QTest::newRow("dipole 100 kHz off") << true << 0.0 << 0.0 << 7000000 << false;
    }
    void rxAgainstBruteForce()
    {
        QFETCH(bool, dipole);
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(qint32, freq);
        QFETCH(bool, atFloor);
        const TCalibrationData cb = SimCalibration();
        const TSimLoad load = LoadOf(dipole, r, x);
        const qint32 v0 = SimModel::RawCount(load, freq, false, 150);
        const qint32 v1 = SimModel::RawCount(load, freq, true, 150);

        // Every row's counts must give an interval; the rows that do not are in outOfRange.
        const std::optional<TRXInterval> rx = RXInterval(cb, freq, v0, v1);
        QVERIFY(rx);
        // One count is cb.Slope dB, as the returnLoss rows show with slope 0.02, so the box is
        // each nominal return loss ± Slope.
        const TExtremes e = BruteForce(cb.Cvt2RL(freq, v0), cb.Cvt2RL(freq, v1), cb.Slope);
        // The edges hold every extreme: the search agrees with the whole box,
        // up to what a grid of 1/100 count can miss.
        const auto near = [](double a, double b, double width) { return std::abs(a - b) <= 1e-4 * width + 1e-9; };
        // The allowed error is 1e-4 of the brute-force range plus 1e-9, so that a zero-width range
        // still passes on rounding alone.
        QVERIFY2(near(rx->R.Low, e.RLo, e.RHi - e.RLo), qPrintable(QString::number(rx->R.Low - e.RLo)));
        QVERIFY2(near(rx->R.High, e.RHi, e.RHi - e.RLo), qPrintable(QString::number(rx->R.High - e.RHi)));
        QVERIFY2(near(rx->X.Low, e.XLo, e.XHi - e.XLo), qPrintable(QString::number(rx->X.Low - e.XLo)));
        QVERIFY2(near(rx->X.High, e.XHi, e.XHi - e.XLo), qPrintable(QString::number(rx->X.High - e.XHi)));
        // And never narrower than the grid: the interval must hold every reading.
        const double eps = 1e-12 * (1 + e.RHi + e.XHi);
        QVERIFY(rx->R.Low <= e.RLo + eps && rx->R.High >= e.RHi - eps);
        QVERIFY(rx->X.Low <= e.XLo + eps && rx->X.High >= e.XHi - eps);

        // The load itself lies inside: its exact readings are within half a
        // count of the counts.
        if (!atFloor) {
            // Reactance is compared by its magnitude, because the interval bounds |X|, not its
            // sign.
            const std::complex<double> z = SimModel::LoadImpedance(load, freq);
            QVERIFY2(rx->R.Low <= z.real() && z.real() <= rx->R.High, qPrintable(QString::number(z.real())));
            QVERIFY2(rx->X.Low <= std::abs(z.imag()) && std::abs(z.imag()) <= rx->X.High,
                     qPrintable(QString::number(z.imag())));
        }
    }

    // Where X is near 0 the square root turns one count into ohms of |X|:
    // the interval must show it.
    void reactanceNearZeroIsWide()
    {
        // Compares |X| at the dipole's resonance with |X| of a 50+j50 load at 14 MHz, both from
        // simulated counts.
        const TCalibrationData cb = SimCalibration();
        const auto interval = [&](TSimLoad load, qint32 freq) {
            return RXInterval(cb, freq, SimModel::RawCount(load, freq, false, 150),
                              SimModel::RawCount(load, freq, true, 150));
        };
        const auto resonance = interval({TSimLoadKind::Dipole, 0, 0}, 7100000);
        const auto reactive = interval({TSimLoadKind::Fixed, 50, 50}, 14000000);
        QVERIFY(resonance && reactive);
        // At resonance the box reaches X = 0, so the low end is exactly 0, while R stays within 1
        // Ω.
        QCOMPARE(resonance->X.Low, 0.0);
        QVERIFY2(resonance->X.High > 1.5, qPrintable(QString::number(resonance->X.High)));
        QVERIFY(resonance->X.High > 4 * (reactive->X.High - reactive->X.Low));
        QVERIFY(resonance->R.High - resonance->R.Low < 1);
    }

    void outOfRange_data()
    {
        QTest::addColumn<double>("rl0");
        QTest::addColumn<double>("rl1");
        // One count in dB for these rows. swrCap is the return loss of Γ = 9/11 (SWR 10, about
        // -1.74 dB) and circleCap that of Γ = 99/101 (about -0.17 dB).
        const double count = 0.0172;
        const double swrCap = 20 * std::log10(9.0 / 11.0);      // SWR 10
        const double circleCap = 20 * std::log10(99.0 / 101.0); // circle SWR 100
        // The whole plain box, centred 2 counts above the cap, lies past SWR 10.
        QTest::newRow("plain SWR at 10") << swrCap + 2 * count << -3.0;
        // The box spans cap - 1.5 count .. cap + 0.5 count; only its top crosses, and that is
        // enough to give no interval.
        QTest::newRow("only the box's top at SWR 10") << swrCap - 0.5 * count << -3.0;
        QTest::newRow("open") << 0.0 << 0.0;
        QTest::newRow("series circle at 100") << -10.0 << circleCap;
        QTest::newRow("R clipped to 0") << -6.0 << -2.0;
    }
    void outOfRange()
    {
        QFETCH(double, rl0);
        QFETCH(double, rl1);
        const double count = 0.0172;
        // Each box is one count either side of its nominal, the same width ReadingInterval gives
        // from counts.
        QVERIFY(!RXInterval({rl0 - count, rl0 + count}, {rl1 - count, rl1 + count}));
    }

    void outOfRangeCounts()
    {
        // Open and short loads come from the simulator; the last case uses real counts with an
        // empty calibration.
        const TCalibrationData cb = SimCalibration();
        const qint32 freq = 7100000;
        // Nothing connected, a short, and a reading without calibration.
        for (const TSimLoad load : {TSimLoad{TSimLoadKind::Open, 0, 0}, TSimLoad{TSimLoadKind::Short, 0, 0}})
            QVERIFY(!RXInterval(cb, freq, SimModel::RawCount(load, freq, false, 150),
                                SimModel::RawCount(load, freq, true, 150)));
        const TSimLoad ohm100{TSimLoadKind::Ohm100, 0, 0};
        QVERIFY(!RXInterval(TCalibrationData{}, freq, SimModel::RawCount(ohm100, freq, false, 150),
                            SimModel::RawCount(ohm100, freq, true, 150)));
    }
};

QTEST_GUILESS_MAIN(TestReadingInterval)
#include "tst_readinginterval.moc"
