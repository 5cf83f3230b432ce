// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor readout, marker labels and " SWR <= 2 " list: texts from graph
// points, with the locale's grouping and always a '.' decimal point.
#include "GraphReadout.h"

#include <QLocale>
#include <QtTest>

#include <cmath>

using namespace Vantrel;

using TPoints = std::vector<TGraphPoint>;
// Registers the point vector and the mode enum with Qt's meta-type system, so data rows can carry
// them in addColumn and QFETCH.
Q_DECLARE_METATYPE(TPoints)
Q_DECLARE_METATYPE(TDispMode)

namespace {

// SWR 1.5 and 3.0 as each display mode stores them.
double ValueOfSwr(double swr, TDispMode mode)
{
    // Reflection coefficient from SWR: SWR 3 gives (3-1)/(3+1) = 0.5, and SWR 1.5 gives 0.5/2.5 =
    // 0.2.
    const double gamma = (swr - 1) / (swr + 1);
    // Return loss is stored negative, as 20·log10(gamma): SWR 3 gives 20·log10(0.5) ≈ -6.02 dB,
    // and SWR 1.5 gives 20·log10(0.2) ≈ -13.98 dB. SWR 1 would give log10(0), so the tests pass
    // only 1.5 and 3.
    return mode == TDispMode::SWR ? swr : mode == TDispMode::Gamma ? gamma : 20 * std::log10(gamma);
}

} // namespace

class TestGraphReadout : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so the German locale set in localeGroupsButPointStays
    // cannot leak into a later test; every expected text uses US comma grouping.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Puts the C locale back once all tests have run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row gives a point (x in Hz, y as stored in the mode), the mode, whether a right-axis
    // value is passed, and the text expected from CursorText.
    void cursorText_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<TDispMode>("mode");
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("rightValue");
        QTest::addColumn<QString>("text");
        QTest::newRow("SWR") << 10e6 << 1.53 << TDispMode::SWR << false << 0.0 << "10,000,000Hz, SWR=1.5";
        // 7050000.4 Hz rounds to a whole hertz, 7,050,000, and Gamma 0.333 shows one decimal as
        // "0.3" after "G=".
        QTest::newRow("Gamma") << 7050000.4 << 0.333 << TDispMode::Gamma << false << 0.0 << "7,050,000Hz, G=0.3";
        QTest::newRow("return loss") << 1e6 << -7.26 << TDispMode::ReturnLoss << false << 0.0 << "1,000,000Hz, RL=-7.3dB";
        // With a right-axis value the text gains ", R=" and that value to one decimal: 5.27
        // becomes 5.3.
        QTest::newRow("SWR with R") << 10e6 << 1.53 << TDispMode::SWR << true << 5.27 << "10,000,000Hz, SWR=1.5, R=5.3";
        QTest::newRow("return loss with R") << 1e6 << -7.26 << TDispMode::ReturnLoss << true << 50.0
                                            << "1,000,000Hz, RL=-7.3dB, R=50.0";
        // 2500000.5 Hz must print as 2,500,001, so an exact half hertz rounds away from zero.
        QTest::newRow("half hertz rounds away from zero") << 2500000.5 << 2.0 << TDispMode::SWR << false << 0.0
                                                          << "2,500,001Hz, SWR=2.0";
        // -0.04 rounds to -0.0 at one decimal; the readout must show "0.0" without a minus sign.
        QTest::newRow("small negative is no minus zero") << 1e6 << -0.04 << TDispMode::ReturnLoss << false << 0.0
                                                         << "1,000,000Hz, RL=0.0dB";
    }

    void cursorText()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(TDispMode, mode);
        QFETCH(bool, right);
        QFETCH(double, rightValue);
        // The right-axis value is wrapped in an optional only when the row asks for it; nullopt
        // leaves out the ", R=" part.
        QTEST(CursorText({x, y}, mode, right ? std::optional(rightValue) : std::nullopt), "text");
    }

    void localeGroupsButPointStays()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // German groups thousands with '.', so the frequency reads 1.000.000 while the decimals of
        // -7.3 and 5.3 still use '.'.
        QCOMPARE(CursorText({1e6, -7.26}, TDispMode::ReturnLoss, 5.27), QStringLiteral("1.000.000Hz, RL=-7.3dB, R=5.3"));
        QCOMPARE(MarkerText({7050000, 1.53}, TDispMode::SWR), QStringLiteral("7.050.000Hz, 1.5"));
    }

    void measureTextIsDirectionless_data()
    {
        QTest::addColumn<TDispMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("SWR") << TDispMode::SWR << QStringLiteral("\u0394 9,000,000Hz, SWR=0.5");
        QTest::newRow("return loss") << TDispMode::ReturnLoss << QStringLiteral("\u0394 9,000,000Hz, RL=0.5dB");
    }

    void measureTextIsDirectionless()
    {
        QFETCH(TDispMode, mode);
        const TGraphPoint a{1e6, 1.5}, b{10e6, 2.0};
        // Both orders of the two points must give the same text, so the differences are shown
        // without sign.
        QTEST(MeasureText(a, b, mode), "text");
        QTEST(MeasureText(b, a, mode), "text");
    }

    void markerText_data()
    {
        QTest::addColumn<TDispMode>("mode");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        // Marker labels have no "SWR=" or "G=" symbol, only the frequency and the value to one
        // decimal.
        QTest::newRow("SWR has no symbol and no unit") << TDispMode::SWR << 1.53 << "7,050,000Hz, 1.5";
        // 0.25 is exact in binary and must show as 0.3, so a half rounds up here as well.
        QTest::newRow("Gamma") << TDispMode::Gamma << 0.25 << "7,050,000Hz, 0.3";
        QTest::newRow("return loss ends in dB") << TDispMode::ReturnLoss << -12.04 << "7,050,000Hz, -12.0dB";
    }

    void markerText()
    {
        QFETCH(TDispMode, mode);
        QFETCH(double, y);
        QTEST(MarkerText({7050000, y}, mode), "text");
    }

    void swrSpans_data()
    {
        QTest::addColumn<TPoints>("points");
        QTest::addColumn<double>("winMin");
        QTest::addColumn<double>("winMax");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TPoints>("markers");
        // Window 1–30 MHz. After the first point, 1.8 at 7.05 MHz opens a span, 1.5 stays inside
        // it, and 2.4 at 7.15 MHz closes it. 1.9 at 7.20 MHz opens a span that never closes, so
        // only 7.05–7.15 is listed. Both markers carry 2.4, the value of the closing point.
        const TPoints example{{7.00e6, 3.0}, {7.05e6, 1.8}, {7.10e6, 1.5}, {7.15e6, 2.4}, {7.20e6, 1.9}};
        QTest::newRow("example: the span open at the end is not listed")
            << example << 1e6 << 30e6 << "7,050,000Hz - 7,150,000Hz\r\n"
            << TPoints{{7.05e6, 2.4}, {7.15e6, 2.4}};
        // Window limits equal to the span's ends still list the span, so the comparison with the
        // window is inclusive at both edges.
        QTest::newRow("window edges count as inside")
            << example << 7.05e6 << 7.15e6 << "7,050,000Hz - 7,150,000Hz\r\n"
            << TPoints{{7.05e6, 2.4}, {7.15e6, 2.4}};
        // With the window ending at 7.12 MHz, the closing point at 7.15 MHz lies outside, and the
        // open span is dropped.
        QTest::newRow("zoomed past the span's end") << example << 1e6 << 7.12e6 << "" << TPoints{};
        // SWR 1.2 at the first point does not open a span; the later points are 3.0, so nothing is
        // listed.
        QTest::newRow("the first point is not examined")
            << TPoints{{1e6, 1.2}, {2e6, 3.0}, {3e6, 3.0}} << 0.0 << 1e9 << "" << TPoints{};
        // The test is SWR <= 2: 2.0 at 2 MHz opens a span that 2.5 closes, and 1.0 at 4 MHz opens
        // one that 2.01 closes.
        QTest::newRow("SWR 2 itself is inside a span")
            << TPoints{{1e6, 3}, {2e6, 2.0}, {3e6, 2.5}, {4e6, 1.0}, {5e6, 2.01}} << 0.0 << 1e9
            << "2,000,000Hz - 3,000,000Hz\r\n4,000,000Hz - 5,000,000Hz\r\n"
            << TPoints{{2e6, 2.5}, {3e6, 2.5}, {4e6, 2.01}, {5e6, 2.01}};
        // A span start of 0 Hz prints as "0Hz", not as an empty field.
        QTest::newRow("a span may begin at 0 Hz")
            << TPoints{{-1e6, 3}, {0, 1.5}, {1e6, 2.5}} << -1e9 << 1e9 << "0Hz - 1,000,000Hz\r\n"
            << TPoints{{0, 2.5}, {1e6, 2.5}};
        // A single point has nothing after it to examine, so the text is empty and there are no
        // markers.
        QTest::newRow("one point") << TPoints{{7e6, 1.1}} << 0.0 << 1e9 << "" << TPoints{};
    }

    void swrSpans()
    {
        QFETCH(TPoints, points);
        QFETCH(double, winMin);
        QFETCH(double, winMax);
        QFETCH(TPoints, markers);
        // In SWR mode the stored values are compared with 2 as they are.
        const TSwrSpans r = SwrSpans(points, winMin, winMax, TDispMode::SWR);
        QTEST(r.Text, "text");
        QCOMPARE(r.Markers, markers);
    }

    // The same curve in Gamma and return loss gives the same list, with the
    // markers carrying the stored values.
    void swrSpansConvertEachMode_data()
    {
        QTest::addColumn<TDispMode>("mode");
        QTest::newRow("Gamma") << TDispMode::Gamma;
        QTest::newRow("return loss") << TDispMode::ReturnLoss;
    }

    void swrSpansConvertEachMode()
    {
        QFETCH(TDispMode, mode);
        // The curve SWR 3, 1.5, 3, stored in the tested mode: a Gamma of 0.5, 0.2, 0.5, or return
        // loss of about -6.02, -13.98, -6.02 dB.
        const TPoints points{{1e6, ValueOfSwr(3, mode)}, {2e6, ValueOfSwr(1.5, mode)}, {3e6, ValueOfSwr(3, mode)}};
        const TSwrSpans r = SwrSpans(points, 0, 1e9, mode);
        QCOMPARE(r.Text, QStringLiteral("2,000,000Hz - 3,000,000Hz\r\n"));
        // Markers keep the stored value of the closing point (0.5 or about -6.02 dB), not the SWR
        // it converts to.
        QCOMPARE(r.Markers, (TPoints{{2e6, points[2].Y}, {3e6, points[2].Y}}));
    }
};

// A core application without widgets is enough, since only text functions are called.
QTEST_GUILESS_MAIN(TestGraphReadout)
#include "TestGraphReadout.moc"
