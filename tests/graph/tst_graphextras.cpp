// SPDX-License-Identifier: GPL-3.0-or-later
// The extra curves: drawn dashed and listed in a legend, but never part of
// the curve collection.
#include "GraphFixture.h"

#include <QtTest>

namespace {

// A colour that only the extra curves use here, so counting its pixels measures those curves and
// nothing else.
const QColor kExtra(200, 100, 0);

// Builds a flat line at height y across X 0..100 in steps of 5, which gives 21 points. It goes
// into ExtraCurves, so Curves()->Count() does not see it.
TCurve *AddExtra(TGraphM &g, double y, const QString &caption, TAxis axis = axLeft)
{
    TCurve *c = g.ExtraCurves()->Add();
    c->SetColor(kExtra);
    c->SetCaption(caption);
    c->SetAxis(axis);
    for (int x = 0; x <= 100; x += 5)
        c->AddPoint(x, y);
    return c;
}

// Pixels of colour in the rows y0..y1 (inclusive) of the picture.
int CountColour(const QImage &img, const QColor &colour, int y0, int y1)
{
    int n = 0;
    // The rows are clipped to the picture, so a band that reaches past the top or bottom counts
    // only the rows that exist. When y0 > y1 it returns 0.
    for (int y = std::max(y0, 0); y <= std::min(y1, img.height() - 1); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class TestGraphExtras : public QObject
{
    Q_OBJECT
private slots:
    void drawnDashedOutsideTheCollection();
    void legendListsCaptionedExtras();
    void extrasWidenTheFullRanges();
    void rightAxisExtraShowsTheRightLabels();
    void cachedPictureEqualsFreshOne();
};

void TestGraphExtras::drawnDashedOutsideTheCollection()
{
    auto g = MakeGraph();
    AddCurve(*g, {{0, 3}, {100, 3}});
    AddExtra(*g, 1, QString());
    // Each collection holds exactly its own curve: adding an extra did not add to Curves.
    QCOMPARE(g->Curves()->Count(), 1);
    QCOMPARE(g->ExtraCurves()->Count(), 1);
    const QImage img = g->DrawToBitmap();
    const QPoint at = g->GraphPointToPoint({50, 1});
    // Along its row the dashed line has gaps: some pixels but not most.
    int on = 0, along = 0;
    // Scans the extra's row from 10 pixels inside each end of the plot, so axes and edges are not
    // counted; along ends up as the number of pixels looked at.
    for (int x = g->GetMargX() + 10; x < g->GetMargX() + g->GetLenX() - 10; ++x, ++along)
        on += img.pixelColor(x, at.y()) == kExtra;
    // Dashed means more than a quarter of the row is drawn and less than nine tenths. For example,
    // with along 280, on must fall between 71 and 251.
    QVERIFY2(on > along / 4 && on < along * 9 / 10, qPrintable(QString("%1 of %2").arg(on).arg(along)));
    // The live curve is still drawn, solid.
    const int liveRow = g->GraphPointToPoint({50, 3}).y();
    // A solid line covers more than nine tenths of the plot's width in red.
    QVERIFY(CountColour(img, Qt::red, liveRow, liveRow) > g->GetLenX() * 9 / 10);
}

void TestGraphExtras::legendListsCaptionedExtras()
{
    auto g = MakeGraph();
    AddExtra(*g, 0.5, QString());
    const int top = 8, bottom = 8 + 40; // the plot's top rows, far above the curve
    // An extra with no caption gets no legend entry, so the top band holds none of its colour.
    QCOMPARE(CountColour(g->DrawToBitmap(), kExtra, top, bottom), 0);
    g->ExtraCurves()->Items(0)->SetCaption(QStringLiteral("Dipole 1"));
    // Once captioned, the legend draws a sample in the extra's colour.
    QVERIFY(CountColour(g->DrawToBitmap(), kExtra, top, bottom) > 5);
    g->ExtraCurves()->Items(0)->SetVisible(false);
    // Hiding the extra removes its legend entry as well as its line.
    QCOMPARE(CountColour(g->DrawToBitmap(), kExtra, top, bottom), 0);
}

void TestGraphExtras::extrasWidenTheFullRanges()
{
    auto g = MakeGraph();
    AddExtra(*g, 10, QString());
    AddExtra(*g, 20, QString(), axRight);
    // One point at X 150 is enough to push the full X range to 150.
    g->ExtraCurves()->Items(0)->AddPoint(150, 10);
    g->DrawToBitmap();
    // Each axis takes its maximum from the extras drawn against it: 10 on the left, 20 on the
    // right. After a draw, the left window scMaxY follows the left maximum.
    QCOMPARE(g->MaxYValue(), 10.0);
    QCOMPARE(g->MaxYRValue(), 20.0);
    QCOMPARE(g->MaxXValue(), 150.0);
    QCOMPARE(g->scMaxY, 10.0);
}

void TestGraphExtras::rightAxisExtraShowsTheRightLabels()
{
    auto g = MakeGraph();
    AddCurve(*g, {{0, 1}, {100, 1}});
    const QImage without = g->DrawToBitmap();
    AddExtra(*g, 4, QString(), axRight);
    g->ExtraCurves()->Items(0)->SetVisible(false);
    // A hidden right-axis extra changes nothing in the picture, not even the right labels.
    QCOMPARE(g->DrawToBitmap(), without);
    g->ExtraCurves()->Items(0)->SetVisible(true);
    const QImage with = g->DrawToBitmap();
    // The right labels stand inside the plot against its right edge.
    const QRect labels(g->GetMargX() + g->GetLenX() - 40, 8, 36, g->GetLenY());
    QVERIFY(with.copy(labels) != without.copy(labels));
}

void TestGraphExtras::cachedPictureEqualsFreshOne()
{
    auto cached = MakeGraph();
    auto fresh = MakeGraph();
    // This graph repaints everything on each draw, so it is the reference for the cached one.
    fresh->SetLayerCache(false);
    for (TGraphM *g : {cached.get(), fresh.get()}) {
        AddCurve(*g, {{0, 3}, {50, 2}});
        AddExtra(*g, 1, QStringLiteral("A"));
    }
    // Each step adds a live point. Step 2 recolours the extra and step 3 clears all extras. After
    // every step the cached picture must equal the fresh one, so the cache must notice each kind
    // of change.
    for (int step = 0; step < 4; ++step) {
        for (TGraphM *g : {cached.get(), fresh.get()}) {
            g->Curves()->Items(0)->AddPoint(50 + 10 * step, 2.5);
            if (step == 2)
                g->ExtraCurves()->Items(0)->SetColor(Qt::magenta);
            if (step == 3)
                g->ExtraCurves()->Clear();
        }
        QCOMPARE(cached->DrawToBitmap(), fresh->DrawToBitmap());
    }
}

QTEST_MAIN(TestGraphExtras)
#include "tst_graphextras.moc"
