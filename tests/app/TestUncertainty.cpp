// SPDX-License-Identifier: GPL-3.0-or-later
// How sure the readings are, in the main window over the simulator's dipole:
// "Info" with the bandwidths and the lowest SWR's interval, and the band of
// "Show uncertainty" drawn, switched off again and kept in its own section.
#include "FormRig.h"
#include "SimRig.h"

#include "Bandwidth.h"
#include "FreqRangeBox.h"
#include "GraphM.h"
#include "IntervalText.h"
#include "UncertaintyBand.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace Vantrel;

class TestUncertainty : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFormRig> R;

    // The simulator's dipole swept with R and X over start..stop.
    TMainForm &SweptDipole(int start, int stop, int points)
    {
        TMainForm &f = R->Create();
        R->OpenCalibrated();
        f.Analyzer.Simulator()->SetLoad(TSimLoad{TSimLoadKind::Dipole, 0, 0});
        if (!f.Settings.R_vis)
            f.rCurveAction->trigger();
        if (!f.Settings.X_vis)
            f.xCurveAction->trigger();
        f.btnFreqRangeClick();
        f.gbFreqRange->edStartFreq->setText(QString::number(start));
        f.gbFreqRange->edStopFreq->setText(QString::number(stop));
        f.gbFreqRange->edPoints->setText(QString::number(points));
        f.btnFreqRangeOKClick();
        f.NewClick();
        return f;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { R = std::make_unique<TFormRig>(); }
    void cleanup()
    {
        EndFormRig(R);
    }

    void infoBandwidths_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("edgeOutside");
        QTest::newRow("whole dip") << 5000000 << 9000000 << false;
        QTest::newRow("dip's middle only") << 7000000 << 7250000 << true;
    }

    // After the spans, one line per level with the numbers the Bandwidth
    // unit gives for the drawn SWR curve, then the lowest SWR with an
    // interval around it and R and |X| as before.
    void infoBandwidths()
    {
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(bool, edgeOutside);
        TMainForm &f = SweptDipole(start, stop, 80);
        f.InfoClick();
        QVERIFY(!f.gbStat->isHidden());
        const QStringList lines = f.lbStat->text().split(QStringLiteral("\r\n"));
        QVERIFY2(lines.size() >= 4, qPrintable(f.lbStat->text()));

        std::vector<TSWRPoint> curve;
        for (const TGraphPoint &p : f.GraphM->Curves()->Items(0)->PointSpan())
            curve.push_back({p.X, p.Y});
        bool outside = false;
        const double levels[] = {1.5, 2, 3};
        for (int i = 0; i < 3; ++i) {
            const QString &line = lines[lines.size() - 4 + i];
            QCOMPARE(line, BandwidthLine(levels[i], SWRBandwidth(curve, levels[i])));
            outside = outside || line.contains(QStringLiteral("the sweep"));
        }
        QCOMPARE(outside, edgeOutside);
        // The SWR 2 line names a band around the resonance.
        const std::optional<TBandwidth> two = SWRBandwidth(curve, 2);
        QVERIFY(two);
        QVERIFY(two->Low.Freq < SimModel::kDipoleResonanceHz + 100000);
        QVERIFY(two->High.Freq > SimModel::kDipoleResonanceHz - 100000);

        static const QRegularExpression re(QStringLiteral(
            "^Min SWR (\\d\\.\\d\\d) \\((\\d\\.\\d\\d)\u2013(\\d\\.\\d\\d)\\) at ([\\d,]+)Hz, R=[\\d.]+, \\|X\\|=[\\d.]+$"));
        const QRegularExpressionMatch m = re.match(lines.last());
        QVERIFY2(m.hasMatch(), qPrintable(lines.last()));
        const double swr = m.captured(1).toDouble();
        QVERIFY(m.captured(2).toDouble() <= swr);
        QVERIFY(m.captured(3).toDouble() >= swr);
        QVERIFY(m.captured(2).toDouble() < m.captured(3).toDouble());
    }

    // Off at first and the last entry of the display menu; on, the picture
    // changes and the |X| band is widest near the resonance; the choice is
    // in "[Uncertainty]" and back in a new window; off, the picture is the
    // plain one again.
    void bandShownAndKept()
    {
        TMainForm &f = SweptDipole(6000000, 8200000, 60);
        TUncertaintyBand &band = f.Uncertainty();
        QCOMPARE(f.DispPopupMenu->actions().last(), band.Action());
        QCOMPARE(band.Action()->text(), QStringLiteral("Show uncertainty"));
        QVERIFY(band.Action()->isCheckable());
        QVERIFY(!band.Shown());
        const QImage plain = f.GraphM->DrawToBitmap();
        const QByteArray settings = R->SettingsText();

        band.Action()->trigger();
        QVERIFY(band.Shown());
        const QImage banded = f.GraphM->DrawToBitmap();
        QVERIFY(banded != plain);
        QCOMPARE(f.GraphM->Curves()->Count(), 3);
        QVERIFY(R->SettingsText().startsWith(settings));
        QVERIFY(R->SettingsText().contains("[Uncertainty]\nshow=1"));

        const std::vector<TGraphBand> bands = band.Bands();
        QCOMPARE(bands.size(), size_t(3));
        const TGraphBand &x = bands[2];
        QCOMPARE(x.Axis, f.GraphM->Curves()->Items(2)->Axis());
        // Where |X| passes 0 one count moves it by ohms: the band widens to
        // several times its width a few points either side, and reaches 0.
        // (Far out it widens again towards the caps, and beyond them it has
        // gaps.)
        auto width = [](const TGraphBandPoint &p) { return p.High - p.Low; };
        auto off = [](const TGraphBandPoint &p) { return std::abs(p.X - SimModel::kDipoleResonanceHz); };
        const auto nearest =
            std::min_element(x.Points.begin(), x.Points.end(), [&](const auto &a, const auto &b) { return off(a) < off(b); });
        QVERIFY(off(*nearest) < 40000);
        QVERIFY2(nearest->Low < 0.5, qPrintable(QString::number(nearest->Low)));
        for (const TGraphBandPoint &p : x.Points)
            if (&p != &*nearest && off(p) < 200000)
                QVERIFY2(width(*nearest) > 3 * width(p), qPrintable(QStringLiteral("%1 %2").arg(width(*nearest)).arg(width(p))));
        QVERIFY(std::isnan(x.Points.front().Low)); // out of range far from resonance
        for (const TGraphBandPoint &p : bands[0].Points)
            QVERIFY(p.Low <= p.High);

        band.Action()->trigger();
        QCOMPARE(f.GraphM->DrawToBitmap(), plain);
        QVERIFY(R->SettingsText().contains("[Uncertainty]\nshow=0"));
        band.SetShown(true);
        R->Form.reset();
        TMainForm &again = R->Create();
        QVERIFY(again.Uncertainty().Shown());
        QVERIFY(again.Uncertainty().Bands().empty()); // no track yet
    }
};

QTEST_MAIN(TestUncertainty)
#include "TestUncertainty.moc"
