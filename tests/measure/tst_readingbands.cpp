// SPDX-License-Identifier: GPL-3.0-or-later
// The band each recorded reading allows, as drawn around a track's curves,
// and its cache over a sweep that grows, changes and starts again.
#include "ReadingBands.h"
#include "SimModel.h"

#include <QtTest>

using namespace Vantrel;

Q_DECLARE_METATYPE(Vantrel::TDispMode)

namespace {

// A perfect calibration of the simulated analyzer's model.
TCalibrationData SimModelCalibration()
{
    TCalibrationData cb;
    for (int k = 1; k <= 150; ++k)
        cb.ZeroLevel[size_t(k - 1)] = SimModel::OpenLevel(k);
    cb.Slope = SimModel::Slope();
    return cb;
}

// The simulated dipole's readings over 6.8 .. 7.4 MHz, with series readings.
std::vector<TRawPoint> DipoleSweep(int points)
{
    const TSimLoad dipole{TSimLoadKind::Dipole, 0, 0};
    std::vector<TRawPoint> out;
    for (int i = 0; i < points; ++i) {
        const qint32 f = 6800000 + i * 600000 / std::max(points - 1, 1);
        out.push_back({f, SimModel::RawCount(dipole, f, false, 150), SimModel::RawCount(dipole, f, true, 150)});
    }
    return out;
}

void CompareBands(const TPointBand &a, const TPointBand &b)
{
    QCOMPARE(a.Freq, b.Freq);
    QCOMPARE(a.Main.Low, b.Main.Low);
    QCOMPARE(a.Main.High, b.Main.High);
    QCOMPARE(bool(a.RX), bool(b.RX));
    if (a.RX) {
        QCOMPARE(a.RX->R.Low, b.RX->R.Low);
        QCOMPARE(a.RX->X.High, b.RX->X.High);
    }
}

} // namespace

class TestReadingBands : public QObject {
    Q_OBJECT
private slots:
    void bandHoldsTheReading_data()
    {
        QTest::addColumn<TDispMode>("mode");
        QTest::newRow("SWR") << TDispMode::SWR;
        QTest::newRow("Gamma") << TDispMode::Gamma;
        QTest::newRow("return loss") << TDispMode::ReturnLoss;
    }
    // In every display mode the band is ordered and holds the value the
    // reading itself gives; R and |X| are those of RXInterval, and a point
    // without a series reading has none.
    void bandHoldsTheReading()
    {
        QFETCH(TDispMode, mode);
        const TCalibrationData cb = SimModelCalibration();
        for (TRawPoint p : DipoleSweep(7)) {
            const TPointBand band = PointBand(cb, p, mode);
            const double value = DisplayValue(mode, cb.Cvt2RL(p.Freq, p.Raw));
            QVERIFY(band.Main.Low < band.Main.High);
            QVERIFY(band.Main.Low <= value && value <= band.Main.High);
            const auto rx = RXInterval(cb, p.Freq, p.Raw, *p.RawSeries);
            QCOMPARE(bool(band.RX), bool(rx));
            if (rx) {
                QCOMPARE(band.RX->R.Low, rx->R.Low);
                QCOMPARE(band.RX->X.High, rx->X.High);
            }
            p.RawSeries.reset();
            QVERIFY(!PointBand(cb, p, mode).RX);
        }
    }

    // Whatever the cache kept, it gives what PointBand gives for the points
    // of this call: grown, with a changed reading, the series pass added, a
    // new mode, a shorter sweep.
    void cacheFollowsTheSweep()
    {
        const TCalibrationData cb = SimModelCalibration();
        std::vector<TRawPoint> sweep = DipoleSweep(20);
        TPointBandCache cache;
        auto check = [&](std::span<const TRawPoint> points, TDispMode mode) {
            const std::vector<TPointBand> &bands = cache.Update(cb, points, mode);
            QCOMPARE(bands.size(), points.size());
            for (size_t i = 0; i < points.size(); ++i)
                CompareBands(bands[i], PointBand(cb, points[i], mode));
        };
        std::vector<TRawPoint> plain = sweep;
        for (TRawPoint &p : plain)
            p.RawSeries.reset();
        check(std::span(plain).first(5), TDispMode::SWR);
        check(plain, TDispMode::SWR);
        plain[3].Raw += 40;
        check(plain, TDispMode::SWR);
        check(sweep, TDispMode::SWR);
        check(sweep, TDispMode::Gamma);
        check(std::span(sweep).first(8), TDispMode::Gamma);
        TCalibrationData other = cb;
        other.Slope *= 1.1;
        const std::vector<TPointBand> &bands = cache.Update(other, sweep, TDispMode::Gamma);
        CompareBands(bands[10], PointBand(other, sweep[10], TDispMode::Gamma));
    }
};

QTEST_GUILESS_MAIN(TestReadingBands)
#include "tst_readingbands.moc"
