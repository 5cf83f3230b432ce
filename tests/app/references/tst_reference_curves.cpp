// SPDX-License-Identifier: GPL-3.0-or-later
// What a reference draws: recorded readings and file values in each display
// mode, and a palette clear of the live tracks' colours.
#include "Conversions.h"
#include "ReferenceCurves.h"

#include <QtTest>

#include <cmath>

using namespace Vantrel;

namespace {

// Every open level 1000 and a slope of 0.1 dB a count: raw 800 reads -20 dB.
TCalibrationData FlatCalibration()
{
    TCalibrationData cb;
    cb.ZeroLevel.fill(1000);
    cb.Slope = 0.1;
    return cb;
}

double Distance(TRgb a, TRgb b)
{
    return std::hypot(a.R - b.R, a.G - b.G, a.B - b.B);
}

} // namespace

class TestReferenceCurves : public QObject
{
    Q_OBJECT
private slots:
    void valuesInEachMode_data();
    void valuesInEachMode();
    void rxOnlyWhereTheSweepHasThem();
    void namedByLabelElseTime();
    void paletteKeepsClearOfLiveColours();
};

void TestReferenceCurves::valuesInEachMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("at20");
    QTest::addColumn<double>("at10");
    QTest::newRow("SWR") << int(TDispMode::SWR) << RLToSWR(-20) << RLToSWR(-10);
    QTest::newRow("Gamma") << int(TDispMode::Gamma) << 0.1 << RLToGamma(-10);
    QTest::newRow("return loss") << int(TDispMode::ReturnLoss) << -20.0 << -10.0;
}

// The same -20 and -10 dB, once as raw counts with their calibration and
// once as a file's values (given in descending frequency), give the same
// curve in every mode, in frequency order.
void TestReferenceCurves::valuesInEachMode()
{
    QFETCH(int, mode);
    QFETCH(double, at20);
    QFETCH(double, at10);
    TRecordedSweep recorded;
    recorded.Calibration = FlatCalibration();
    recorded.Points = {{7000000, 800, std::nullopt}, {7100000, 900, std::nullopt}};
    TRecordedSweep imported = ImportedSweep({QStringLiteral("f"), {{7100000, -10.0, {}, {}}, {7000000, -20.0, {}, {}}}},
                                            QStringLiteral("f.s1p"));
    for (const TRecordedSweep &s : {recorded, imported}) {
        const TReferenceCurves c = ReferenceCurves(s, TDispMode(mode));
        QCOMPARE(c.Main.size(), size_t(2));
        QCOMPARE(c.Main[0].X, 7000000.0);
        QCOMPARE(c.Main[0].Y, at20);
        QCOMPARE(c.Main[1].X, 7100000.0);
        QVERIFY(qFuzzyCompare(c.Main[1].Y, at10));
        QVERIFY(c.R.empty() && c.X.empty());
    }
}

void TestReferenceCurves::rxOnlyWhereTheSweepHasThem()
{
    TRecordedSweep s;
    s.Calibration = FlatCalibration();
    s.Points = {{7000000, 800, 850}, {7100000, 800, std::nullopt}};
    const TReferenceCurves c = ReferenceCurves(s, TDispMode::SWR);
    QCOMPARE(c.Main.size(), size_t(2));
    QCOMPARE(c.R.size(), size_t(1));
    const TRX rx = CalcRX(-20, -15);
    QCOMPARE(c.R[0].Y, rx.R);
    QCOMPARE(c.X[0].Y, rx.X);

    // A sweep at 151 MHz cannot be computed again: it raises.
    s.Points = {{151000000, 800, std::nullopt}};
    QVERIFY_THROWS_EXCEPTION(std::exception, ReferenceCurves(s, TDispMode::SWR));

    // A file's R and |X| without return loss draw no main point there.
    const TReferenceCurves f = ReferenceCurves(
        ImportedSweep({QStringLiteral("f"), {{1e6, std::nullopt, 50.0, 5.0}}}, QString()), TDispMode::SWR);
    QVERIFY(f.Main.empty());
    QCOMPARE(f.R.size(), size_t(1));
    QCOMPARE(f.X.at(0).Y, 5.0);
}

void TestReferenceCurves::namedByLabelElseTime()
{
    TSweepRow row;
    row.StartedUtc = QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30), Qt::UTC).toMSecsSinceEpoch();
    QCOMPARE(ReferenceName(row), QDateTime::fromMSecsSinceEpoch(row.StartedUtc).toLocalTime().toString(
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    row.Label = QStringLiteral("Dipole after trim");
    QCOMPARE(ReferenceName(row), row.Label);
}

void TestReferenceCurves::paletteKeepsClearOfLiveColours()
{
    std::vector<TRgb> live;
    for (TTrackCurve kind : {TTrackCurve::Main, TTrackCurve::R, TTrackCurve::X}) {
        live.push_back(TTrackLayout::NewColor(kind));
        for (int k = 1; k <= 30; ++k)
            for (int d = 0; d < k; ++d)
                live.push_back(TTrackLayout::FadedColor(kind, d, k));
    }
    for (int i = 0; i < kReferenceColours; ++i) {
        const TRgb c = ReferenceColor(i);
        for (const TRgb &l : live)
            QVERIFY2(Distance(c, l) > 80, qPrintable(QString("colour %1 near a live one").arg(i)));
        for (int j = 0; j < i; ++j)
            QVERIFY(Distance(c, ReferenceColor(j)) > 60);
    }
    QCOMPARE(ReferenceColor(kReferenceColours), ReferenceColor(0));
}

QTEST_MAIN(TestReferenceCurves)
#include "tst_reference_curves.moc"
