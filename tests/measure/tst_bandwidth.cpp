// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bandwidth.h"
#include "IntervalText.h"

#include <QtTest>

#include <vector>

using namespace Vantrel;

namespace {

// A V-shaped curve, straight on each side of its lowest point at 7.1 MHz
// (SWR 1.2): between points off the vertex linear interpolation is exact,
// so the crossings are known. The left side climbs 1 per 100 kHz, the right
// side 1 per 200 kHz; points every 30 kHz from 6.8 to 7.4 MHz.
std::vector<TSWRPoint> VCurve()
{
    std::vector<TSWRPoint> curve;
    // The extra 1 Hz lets the last point near 7.4 MHz in, even if repeated additions of 30e3 land
    // slightly above it. This gives 21 points, with 7.1 MHz itself among them.
    for (double f = 6.8e6; f <= 7.4e6 + 1; f += 30e3) {
        const double d = f - 7.1e6;
        // For example, f = 6.92 MHz gives d = -180 kHz, so the SWR is 1.2 + 1.8 = 3.0. That is the
        // lower crossing expected for level 3.
        curve.push_back({f, 1.2 + (d < 0 ? -d / 100e3 : d / 200e3)});
    }
    return curve;
}

} // namespace

class TestBandwidth : public QObject {
    Q_OBJECT
private slots:
    // The expected strings use C grouping and decimals, so the machine's own locale must not
    // change what GroupedHz and the line builders produce.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void crossings_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("low");
        QTest::addColumn<bool>("lowOutside");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("highOutside");
        // At 1.5 the rise is 0.3, which is 30 kHz below 7.1 MHz and 60 kHz above it. At 3 the
        // upper side needs 360 kHz, past 7.4 MHz, so the edge sits at the sweep end and is flagged
        // Outside. At 5 the lower side would need 6.72 MHz, below 6.8 MHz.
        QTest::newRow("1.5") << 1.5 << 7.07e6 << false << 7.16e6 << false;
        QTest::newRow("2") << 2.0 << 7.02e6 << false << 7.26e6 << false;
        QTest::newRow("3: upper edge beyond 7.4 MHz") << 3.0 << 6.92e6 << false << 7.4e6 << true;
        QTest::newRow("5: both beyond") << 5.0 << 6.8e6 << true << 7.4e6 << true;
    }
    void crossings()
    {
        QFETCH(double, level);
        QFETCH(double, low);
        QFETCH(bool, lowOutside);
        QFETCH(double, high);
        QFETCH(bool, highOutside);
        const std::vector<TSWRPoint> curve = VCurve();
        const auto band = SWRBandwidth(curve, level);
        QVERIFY(band);
        // A tolerance of 1e-3 Hz allows for rounding in the interpolation.
        QVERIFY2(std::abs(band->Low.Freq - low) < 1e-3, qPrintable(QString::number(band->Low.Freq, 'f', 3)));
        QVERIFY2(std::abs(band->High.Freq - high) < 1e-3, qPrintable(QString::number(band->High.Freq, 'f', 3)));
        QCOMPARE(band->Low.Outside, lowOutside);
        QCOMPARE(band->High.Outside, highOutside);
    }

    void aroundTheLowestPointOnly()
    {
        // A second, shallower dip beyond a bump above 2 belongs to no band;
        // a point exactly at the level is inside; the first of equal minima
        // is the lowest point.
        const std::vector<TSWRPoint> curve{{1, 3.0}, {2, 2.0}, {3, 1.1}, {4, 1.1}, {5, 2.5}, {6, 1.4}, {7, 1.3}};
        // Indices 2 and 3 both hold 1.1, and the earlier one is returned.
        QCOMPARE(LowestPoint(curve), std::optional<size_t>(2));
        const auto band = SWRBandwidth(curve, 2.0);
        QVERIFY(band);
        // The point {2, 2.0} equals the level, so it counts as inside and becomes the edge itself,
        // with no interpolation toward {1, 3.0}.
        QCOMPARE(band->Low.Freq, 2.0);
        QVERIFY(!band->Low.Outside);
        // From {4, 1.1} to {5, 2.5} the SWR rises 1.4 per unit, and 0.9 of that is needed, giving
        // about 4.643. The later dip at 6 and 7 is not reached.
        QCOMPARE(band->High.Freq, 4 + 0.9 / 1.4);
        QVERIFY(!band->High.Outside);
    }

    void noBand()
    {
        QVERIFY(!SWRBandwidth({}, 2.0));
        QVERIFY(!LowestPoint({}));
        const std::vector<TSWRPoint> curve = VCurve();
        // A level below the curve's minimum of 1.2 gives no band at all.
        QVERIFY(!SWRBandwidth(curve, 1.1)); // lowest 1.2
        const std::vector<TSWRPoint> one{{7e6, 1.5}};
        // A lone point under the level gives both edges at its own frequency, each one marked
        // Outside.
        const auto band = SWRBandwidth(one, 2.0);
        QVERIFY(band && band->Low.Outside && band->High.Outside);
        QCOMPARE(band->Low.Freq, 7e6);
    }

    void bandwidthLine_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("low");
        QTest::addColumn<bool>("lowOutside");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("highOutside");
        QTest::addColumn<QString>("text");
        // Edges are rounded to whole hertz, so 7012300.4 becomes 7,012,300. The width is 7,331,100
        // - 7,012,300 = 318,800.
        QTest::newRow("inside") << 2.0 << 7012300.4 << false << 7331100.0 << false
                                << QString::fromUtf8("SWR 2: 7,012,300 – 7,331,100Hz, 318,800Hz wide");
        // 7012299.6 and 7012400.4 round to 7,012,300 and 7,012,400. The printed width is 100, not
        // the raw 100.8.
        QTest::newRow("width of the rounded edges") << 1.5 << 7012299.6 << false << 7012400.4 << false
                                                    << QString::fromUtf8("SWR 1.5: 7,012,300 – 7,012,400Hz, 100Hz wide");
        // With an edge outside, the real band reaches further, so the width reads "over", and the
        // note names which edge.
        QTest::newRow("lower edge outside") << 3.0 << 7000000.0 << true << 7331100.0 << false
                                            << QString::fromUtf8("SWR 3: 7,000,000 – 7,331,100Hz, over 331,100Hz "
                                                                 "wide (lower edge below the sweep)");
        QTest::newRow("upper edge outside") << 3.0 << 6900000.0 << false << 7300000.0 << true
                                            << QString::fromUtf8("SWR 3: 6,900,000 – 7,300,000Hz, over 400,000Hz "
                                                                 "wide (upper edge above the sweep)");
        QTest::newRow("both outside") << 3.0 << 999000.0 << true << 1001000.0 << true
                                      << QString::fromUtf8("SWR 3: 999,000 – 1,001,000Hz, over 2,000Hz "
                                                           "wide (both edges outside the sweep)");
    }
    void bandwidthLine()
    {
        QFETCH(double, level);
        QFETCH(double, low);
        QFETCH(bool, lowOutside);
        QFETCH(double, high);
        QFETCH(bool, highOutside);
        QFETCH(QString, text);
        QCOMPARE(BandwidthLine(level, TBandwidth{{low, lowOutside}, {high, highOutside}}), text);
    }

    void notReached() { QCOMPARE(BandwidthLine(1.5, std::nullopt), QString("SWR 1.5: not reached")); }

    void minSWRLine_data()
    {
        QTest::addColumn<double>("swr");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("text");
        // Rounded outwards: the printed interval still holds every value.
        QTest::newRow("outwards") << 1.2104 << 1.2099 << 1.2109 << QString::fromUtf8("Min SWR 1.21 (1.20–1.22) at 7,100,000Hz");
        // Values already on a hundredth are not widened: 1.2 and 1.3 print as 1.20 and 1.30.
        QTest::newRow("exact hundredths stay") << 1.25 << 1.2 << 1.3 << QString::fromUtf8("Min SWR 1.25 (1.20–1.30) at 7,100,000Hz");
        // Both ends still print with two decimals when the SWR sits at its cap of 10.
        QTest::newRow("SWR cap") << 10.0 << 9.83 << 10.0 << QString::fromUtf8("Min SWR 10.00 (9.83–10.00) at 7,100,000Hz");
    }
    void minSWRLine()
    {
        QFETCH(double, swr);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, text);
        QCOMPARE(MinSWRLine(7.1e6, swr, {low, high}), text);
    }

    void groupedHz_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("hz");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << 7012300.4 << "7,012,300";
        // Rounding comes before grouping: 999.5 becomes 1000, which then gains a separator.
        QTest::newRow("C, short") << "C" << 999.5 << "1,000";
        QTest::newRow("C, below 1000") << "C" << 12.0 << "12";
        QTest::newRow("German") << "de_DE" << 150000000.0 << "150.000.000";
        // Latin digits whatever the locale's own digits, groups of three
        // even where the locale groups otherwise.
        QTest::newRow("Arabic digits") << "ar_EG" << 1234567.0 << QString("1") + QLocale("ar_EG").groupSeparator() + "234" + QLocale("ar_EG").groupSeparator() + "567";
        // Indian grouping would give 1,23,45,678, but groups of three are kept here.
        QTest::newRow("Indian grouping") << "en_IN" << 12345678.0 << "12,345,678";
    }
    void groupedHz()
    {
        QFETCH(QString, locale);
        QFETCH(double, hz);
        QFETCH(QString, text);
        // The C locale is restored before comparing, because QCOMPARE returns on failure and would
        // otherwise leave this locale set for later rows.
        QLocale::setDefault(QLocale(locale));
        const QString got = GroupedHz(hz);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(got, text);
    }
};

QTEST_GUILESS_MAIN(TestBandwidth)
#include "tst_bandwidth.moc"
