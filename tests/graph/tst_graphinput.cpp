// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's gestures: wheel, keypad and arrow keys, pan and measuring drags,
// markers by double click, the middle click, the hover hint and the focus.
#include "GraphInputRig.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

// Lets TScaleMode values sit in QTest data columns.
Q_DECLARE_METATYPE(TScaleMode)

namespace {

// The colour the measuring figure is recognised by.
const QColor kMeasureGreen(0, 128, 0);

// 400 x 300, X 0..100, left 0..4, one visible left curve, drawn once so the
// geometry is known.
std::unique_ptr<TGraphM> MakeDrawnGraph(bool plotData = true)
{
    // Without plot data the curve has one point. The wheel then does not zoom, while the keypad
    // still does.
    auto g = MakeGraph();
    if (plotData)
        AddCurve(*g, {{0, 1}, {100, 3}});
    else
        AddCurve(*g, {{50, 2}});
    (void)g->DrawToBitmap();
    return g;
}

// Zoomed to 200/200 around the plot centre: X 25..75, left 1..3.
void ZoomIn(TGraphM &g)
{
    // A hit point of (-1, 0) is what the keys leave behind; here it makes SetScaleX and SetScaleY
    // zoom about the plot centre. At 200 each span halves, so X 0..100 becomes 25..75.
    g.SetPHit({-1, 0});
    g.SetScaleX(200);
    g.SetScaleY(200);
    (void)g.DrawToBitmap();
}

double KX(const TGraphM &g)
{
    // Pixels per X unit in the current view: the plot length times the scale factor, over the full
    // X range. For example, 360 pixels over 0..100 at factor 1 gives 3.6.
    return g.GetLenX() * g.GetSclKX() / (g.MaxXValue() - g.MinXValue());
}

double KY(const TGraphM &g)
{
    return g.GetLenY() * g.GetSclKY() / (g.MaxYValue() - g.MinYValue());
}

int CountColour(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c.rgb();
    return n;
}

// Counts the wheel notifications that reach it.
class TWheelCounter : public QWidget {
public:
    int Wheels = 0;

protected:
    void wheelEvent(QWheelEvent *) override { ++Wheels; }
};

// A window holding a line edit and a graph, active, with the edit focused.
struct TFocusRig {
    QWidget Window;
    QLineEdit *Edit;
    TGraphM *Graph;

    TFocusRig()
    {
        auto *layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit(&Window);
        Graph = new TGraphM(&Window);
        // The same 400 x 300 size the other tests assume.
        Graph->setMinimumSize(400, 300);
        Graph->SetShowTextScale(false);
        layout->addWidget(Edit);
        layout->addWidget(Graph);
        AddCurve(*Graph, {{0, 10}, {100, 90}});
        // The window is shown and activated and the edit focused, so the graph starts unfocused
        // and focus can be moved by the tests.
        Window.show();
        Window.activateWindow();
        Edit->setFocus();
    }
};

} // namespace

class TestGraphInput : public QObject {
    Q_OBJECT

private slots:
    void wheel_data();
    void wheel();
    void wheelCentresOnCursorValue();
    void wheelStaysWithGraph();
    void keypad_data();
    void keypad();
    void arrows_data();
    void arrows();
    void arrowsReachGraphThroughWindow();
    void panDrag();
    void panLimits();
    void measureDragLeavesNoTrace();
    void readoutSeesPreviousMove();
    void doubleClickTogglesMarkers();
    void middleClickResets();
    void clickOnUnfocusedGraphOnlyFocuses();
    void focusFrameFollowsFocus();
    void findPointOnCurve();
    void findPointOnTinyControl_data();
    void findPointOnTinyControl();
    void hint_data();
    void hint();
    void publicEventsComeFirst();
};

void TestGraphInput::wheel_data()
{
    QTest::addColumn<TScaleMode>("mode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("plotData");
    QTest::addColumn<int>("stepScale");
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    // Each row gives the mode, shift, wheel delta, plot data, step scale and expected X and Y
    // scales. A delta of -120 is one notch towards the user: it zooms in by the step of 50, so 100
    // becomes 150.
    QTest::newRow("smX towards the user") << smX << false << -120 << true << 100 << 150 << 100;
    // Shift moves the zoom to the other axis in smX and smY, but not in smXY.
    QTest::newRow("smX with shift") << smX << true << -120 << true << 100 << 100 << 150;
    // Turning away at 100 leaves 100: there is no zooming out past the full view.
    QTest::newRow("smX away at 100") << smX << false << 120 << true << 100 << 100 << 100;
    QTest::newRow("smY") << smY << false << -120 << true << 100 << 100 << 150;
    QTest::newRow("smY with shift") << smY << true << -120 << true << 100 << 150 << 100;
    QTest::newRow("smXY") << smXY << false << -120 << true << 100 << 150 << 150;
    QTest::newRow("smXY ignores shift") << smXY << true << -120 << true << 100 << 150 << 150;
    QTest::newRow("no curve of two points") << smX << false << -120 << false << 100 << 100 << 100;
    // A step scale of 1 halves to a step of 0, so nothing changes.
    QTest::newRow("step scale 1 gives no step") << smX << false << -120 << true << 1 << 100 << 100;
}

void TestGraphInput::wheel()
{
    QFETCH(TScaleMode, mode);
    QFETCH(bool, shift);
    QFETCH(int, dy);
    QFETCH(bool, plotData);
    QFETCH(int, stepScale);
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    auto g = MakeDrawnGraph(plotData);
    g->SetScaleMode(mode);
    g->SetStepScale(stepScale);
    Wheel(*g, {200, 150}, dy, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(g->ScaleX(), scaleX);
    QCOMPARE(g->ScaleY(), scaleY);
    // An unchanged X scale must also leave the full window 0..100.
    if (scaleX == 100)
        QCOMPARE((std::pair{g->scMinX, g->scMaxX}), (std::pair{0.0, 100.0}));
}

void TestGraphInput::wheelCentresOnCursorValue()
{
    auto g = MakeDrawnGraph();
    g->SetScaleMode(smX);
    const QPoint at = g->GraphPointToPoint({40, 2});
    const double under = g->PointToGraphPoint(at).X;
    // The zoom is about the cursor. It becomes the hit point, and the window centres on the X it
    // was over, with span 100 / 1.5 ≈ 66.7 at scale 150.
    Wheel(*g, at, -120);
    QCOMPARE(g->GetPHit(), at);
    QCOMPARE((g->scMinX + g->scMaxX) / 2, under);
    QCOMPARE(g->scMaxX - g->scMinX, 100 / 1.5);
}

void TestGraphInput::wheelStaysWithGraph()
{
    TWheelCounter parent;
    auto *g = new TGraphM(&parent);
    g->resize(400, 300);
    // With no curves the wheel does nothing, yet it is still consumed and does not reach the
    // parent.
    Wheel(*g, {200, 150}, -120); // no curves: nothing to zoom, still kept
    AddCurve(*g, {{0, 1}, {100, 3}});
    Wheel(*g, {200, 150}, -120);
    QCOMPARE(parent.Wheels, 0);
    // Only the second notch zoomed: 100 to 150.
    QCOMPARE(g->ScaleX(), 150);
}

void TestGraphInput::keypad_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("plotData");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("scaleX");
    QTest::addColumn<int>("scaleY");
    QTest::addColumn<int>("changes");
    // Only keypad keys count; the main keyboard's plus, with no keypad modifier, changes nothing.
    const int kp = Qt::KeypadModifier;
    QTest::newRow("plus") << int(Qt::Key_Plus) << kp << true << 100 << 150 << 100 << 1;
    QTest::newRow("plus without plot data") << int(Qt::Key_Plus) << kp << false << 100 << 150 << 100 << 1;
    QTest::newRow("shift plus") << int(Qt::Key_Plus) << int(kp | Qt::ShiftModifier) << true << 100 << 100 << 150 << 1;
    QTest::newRow("main keyboard plus") << int(Qt::Key_Plus) << 0 << true << 100 << 100 << 100 << 0;
    QTest::newRow("minus at 100") << int(Qt::Key_Minus) << kp << true << 100 << 100 << 100 << 0;
    // Minus steps down by 50, 200 to 150. Asterisk goes straight back to 100, and at 100 it
    // reports no change.
    QTest::newRow("minus zoomed") << int(Qt::Key_Minus) << kp << true << 200 << 150 << 100 << 1;
    QTest::newRow("multiply") << int(Qt::Key_Asterisk) << kp << true << 200 << 100 << 100 << 1;
    QTest::newRow("multiply at 100") << int(Qt::Key_Asterisk) << kp << true << 100 << 100 << 100 << 0;
}

void TestGraphInput::keypad()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, plotData);
    QFETCH(int, startX);
    QFETCH(int, scaleX);
    QFETCH(int, scaleY);
    QFETCH(int, changes);
    auto g = MakeDrawnGraph(plotData);
    g->SetScaleMode(smX);
    // Sets the starting scale about the centre, then plants a hit point that the keys are expected
    // to discard.
    g->SetPHit({-1, 0});
    g->SetScaleX(startX);
    g->SetPHit({10, 10}); // the keys zoom around the plot centre instead
    int reports = 0;
    // Counts scale-change notifications, so a key that leaves the scale alone can be told from one
    // that resets it.
    g->OnScaleChange = [&](TGraphM *, int, int) { ++reports; };
    QTest::keyClick(g.get(), Qt::Key(key), Qt::KeyboardModifiers(mods));
    QCOMPARE(g->ScaleX(), scaleX);
    QCOMPARE(g->ScaleY(), scaleY);
    QCOMPARE(reports, changes);
    // Asterisk is left out: only the zooming keys are checked for resetting the hit point.
    if (changes && key != Qt::Key_Asterisk)
        QCOMPARE(g->GetPHit(), QPoint(-1, 0));
}

void TestGraphInput::arrows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("zoomed");
    // A positive value moves both ends of the window up by that many pixels' worth of units.
    QTest::addColumn<int>("pxX"); // window shift in pixels
    QTest::addColumn<int>("pxY");
    // At full view the arrows have nowhere to go, so nothing moves.
    QTest::newRow("left at 100/100") << int(Qt::Key_Left) << false << false << 0 << 0;
    QTest::newRow("down at 100/100") << int(Qt::Key_Down) << false << false << 0 << 0;
    QTest::newRow("left shows larger X") << int(Qt::Key_Left) << false << true << 10 << 0;
    QTest::newRow("right") << int(Qt::Key_Right) << false << true << -10 << 0;
    QTest::newRow("up shows smaller Y") << int(Qt::Key_Up) << false << true << 0 << -10;
    QTest::newRow("down") << int(Qt::Key_Down) << false << true << 0 << 10;
    // Ctrl moves by 300 - 24 - 8 = 268 pixels at once.
    QTest::newRow("ctrl up") << int(Qt::Key_Up) << true << true << 0 << -(300 - 24 - 8);
}

void TestGraphInput::arrows()
{
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(bool, zoomed);
    QFETCH(int, pxX);
    QFETCH(int, pxY);
    auto g = MakeDrawnGraph();
    if (zoomed)
        ZoomIn(*g);
    const double minX = g->scMinX, maxX = g->scMaxX, minY = g->scMinY, maxY = g->scMaxY;
    QTest::keyClick(g.get(), Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    // Adding 1 to both sides lets qFuzzyCompare accept a zero shift; it cannot compare against
    // exactly 0.
    QVERIFY(qFuzzyCompare(g->scMinX - minX + 1, pxX / KX(*g) + 1));
    QVERIFY(qFuzzyCompare(g->scMaxX - maxX + 1, pxX / KX(*g) + 1));
    QVERIFY(qFuzzyCompare(g->scMinY - minY + 1, pxY / KY(*g) + 1));
    QVERIFY(qFuzzyCompare(g->scMaxY - maxY + 1, pxY / KY(*g) + 1));
    if (zoomed) {
        // The pan starts at the plot centre and ends where its data went.
        const QPoint q((400 - g->GetMargX()) / 2 + g->GetMargX(), (300 - 24) / 2);
        // Left raises the window by 10 pixels, so the hit point ends at x 210. Up lowers Y by 10
        // pixels and ends at y 128.
        QCOMPARE(g->GetPHit(), QPoint(q.x() - pxX, q.y() + pxY));
    }
}

void TestGraphInput::arrowsReachGraphThroughWindow()
{
    TFocusRig rig;
    QVERIFY(QTest::qWaitForWindowActive(&rig.Window));
    rig.Graph->setFocus();
    QVERIFY(rig.Graph->hasFocus());
    ZoomIn(*rig.Graph);
    const double minX = rig.Graph->scMinX;
    // Through the window system's route, as a real key press goes.
    QTest::keyClick(rig.Window.windowHandle(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(rig.Window.windowHandle(), Qt::Key_Up);
    QVERIFY(rig.Graph->hasFocus());
    QCOMPARE(rig.Graph->scMinX, rig.Graph->MinXValue()); // Ctrl+Right went to the start
    // Up after Ctrl+Right must not undo that move back past the starting window.
    QVERIFY(rig.Graph->scMinX < minX);
}

void TestGraphInput::panDrag()
{
    auto g = MakeDrawnGraph();
    // At full view a right drag cannot pan: the window stays X 0..100, left 0..4.
    Drag(*g, Qt::RightButton, {200, 150}, {150, 170});
    QCOMPARE((std::array{g->scMinX, g->scMaxX, g->scMinY, g->scMaxY}), (std::array{0.0, 100.0, 0.0, 4.0}));
    QVERIFY(!g->GetIsShiftMove());

    ZoomIn(*g);
    const double minX = g->scMinX, minY = g->scMinY;
    Press(*g, Qt::RightButton, {200, 150});
    Move(*g, Qt::RightButton, {150, 170});
    // Both flags are set while the right button is held and moving.
    QVERIFY(g->GetIsShiftDown() && g->GetIsShiftMove());
    // The picture follows the cursor: 50 pixels left and 20 down.
    QVERIFY(qFuzzyCompare(g->scMinX - minX, 50 / KX(*g)));
    QVERIFY(qFuzzyCompare(g->scMinY - minY, 20 / KY(*g)));
    // Panning keeps the zoom at 200.
    QCOMPARE(g->ScaleX(), 200);
    Release(*g, Qt::RightButton, {150, 170});
    QVERIFY(!g->GetIsShiftDown() && !g->GetIsShiftMove());
}

void TestGraphInput::panLimits()
{
    auto g = MakeDrawnGraph();
    ZoomIn(*g);
    Press(*g, Qt::RightButton, {200, 150});
    Move(*g, Qt::RightButton, {-5000, 5000});
    // X stops at the end of its full range; Y has no limit.
    QCOMPARE(g->scMaxX, 100.0);
    // The 50-unit span is kept while clamped: 50..100 at the top end and 0..50 at the bottom.
    QCOMPARE(g->scMinX, 50.0);
    // With no limit on Y, the window can move wholly past the data.
    QVERIFY(g->scMinY > g->MaxYValue());
    Move(*g, Qt::RightButton, {5000, 5000});
    QCOMPARE(g->scMinX, 0.0);
    QCOMPARE(g->scMaxX, 50.0);
}

void TestGraphInput::measureDragLeavesNoTrace()
{
    auto g = MakeDrawnGraph();
    // Captures the screen image before the drag, to compare against after release.
    const QImage before = g->grab().toImage();
    Press(*g, Qt::LeftButton, {100, 100});
    Move(*g, Qt::LeftButton, {300, 50});
    Move(*g, Qt::LeftButton, {200, 160});
    QVERIFY(g->IsMeasureDown && g->IsMeasureMove);
    QCOMPARE(g->MeasureFrom, QPoint(100, 100));
    QCOMPARE(g->MeasureTo, QPoint(200, 160));
    const QImage during = g->grab().toImage();
    // More than 100 green pixels show that the figure is drawn while dragging.
    QVERIFY(CountColour(during, kMeasureGreen) > 100);
    // Only the latest figure shows: nothing green beyond it.
    for (int y = 0; y < during.height(); ++y)
        for (int x = 0; x < during.width(); ++x)
            if (during.pixel(x, y) == kMeasureGreen.rgb())
                QVERIFY2(QRect(QPoint(100, 100), QPoint(200, 160)).contains(x, y), "figure beyond its corners");

    // Release asks for exactly one repaint, and that repaint must erase the figure fully.
    const quint64 requests = g->RepaintRequests();
    Release(*g, Qt::LeftButton, {200, 160});
    QVERIFY(!g->IsMeasureDown && !g->IsMeasureMove);
    QCOMPARE(g->RepaintRequests(), requests + 1);
    QCOMPARE(g->grab().toImage(), before);
}

void TestGraphInput::readoutSeesPreviousMove()
{
    auto g = MakeDrawnGraph();
    std::vector<std::pair<bool, QPoint>> seen; // IsMeasureMove, MeasureTo at each move
    std::vector<QPoint> positions;
    // Records the graph's measuring state at the moment each move is reported.
    g->OnMouseMove = [&](TGraphM *sender, QPoint pos) {
        QCOMPARE(sender, g.get());
        seen.emplace_back(sender->IsMeasureMove, sender->MeasureTo);
        positions.push_back(pos);
    };
    Move(*g, Qt::NoButton, {50, 60}); // hovering: reported, nothing else
    QVERIFY(!g->IsMeasureDown);
    Press(*g, Qt::LeftButton, {100, 100});
    Move(*g, Qt::LeftButton, {120, 110});
    Move(*g, Qt::LeftButton, {140, 120});
    QCOMPARE(positions, (std::vector<QPoint>{{50, 60}, {120, 110}, {140, 120}}));
    // The first drag move is reported before the graph marks the measure as moving.
    QCOMPARE(seen[1].first, false);
    // The second move still sees where the first one left MeasureTo, so the handler runs before
    // the graph updates.
    QCOMPARE(seen[2], (std::pair{true, QPoint(120, 110)}));
}

void TestGraphInput::doubleClickTogglesMarkers()
{
    auto g = MakeDrawnGraph();
    const QPoint p(200, 150);
    DoubleClick(*g, p);
    // The marker is kept in graph units and maps back to exactly the clicked pixel.
    QCOMPARE(g->Markers.size(), size_t(1));
    QCOMPARE(g->Markers[0], g->PointToGraphPoint(p));
    QCOMPARE(g->GraphPointToPoint(g->Markers[0]), p);

    DoubleClick(*g, p + QPoint(4, -4)); // within 4 pixels both ways: removed
    QVERIFY(g->Markers.empty());

    DoubleClick(*g, p);
    DoubleClick(*g, p + QPoint(5, 0)); // 5 pixels away: a second marker
    QCOMPARE(g->Markers.size(), size_t(2));
    const TGraphPoint second = g->Markers[1];

    DoubleClick(*g, p + QPoint(2, 0)); // near both: the first added goes
    QCOMPARE(g->Markers.size(), size_t(1));
    QCOMPARE(g->Markers[0], second);
}

void TestGraphInput::middleClickResets()
{
    auto g = MakeDrawnGraph();
    ZoomIn(*g);
    // The reset happens on release only; the press merely records the hit point.
    Press(*g, Qt::MiddleButton, {120, 80});
    QCOMPARE(g->ScaleX(), 200); // the press alone does nothing
    QCOMPARE(g->GetPHit(), QPoint(120, 80));
    Release(*g, Qt::MiddleButton, {120, 80});
    QCOMPARE(g->ScaleX(), 100);
    QCOMPARE(g->ScaleY(), 100);
    // Middle release restores 100/100 and the full X window 0..100.
    QCOMPARE((std::pair{g->scMinX, g->scMaxX}), (std::pair{0.0, 100.0}));
}

void TestGraphInput::clickOnUnfocusedGraphOnlyFocuses()
{
    TFocusRig rig;
    QVERIFY(QTest::qWaitForWindowActive(&rig.Window));
    QVERIFY(rig.Edit->hasFocus());
    ZoomIn(*rig.Graph);
    const QPoint at(150, 120);
    // A click on an unfocused graph only takes focus, so the zoom stays at 200.
    QTest::mouseClick(rig.Graph, Qt::MiddleButton, {}, at);
    QVERIFY(rig.Graph->hasFocus());
    QCOMPARE(rig.Graph->ScaleX(), 200);
    // The second click lands on a focused graph and resets.
    QTest::mouseClick(rig.Graph, Qt::MiddleButton, {}, at);
    QCOMPARE(rig.Graph->ScaleX(), 100);
}

void TestGraphInput::focusFrameFollowsFocus()
{
    TFocusRig rig;
    QVERIFY(QTest::qWaitForWindowActive(&rig.Window));
    const auto darkOnTopRow = [&rig] {
        const QImage img = rig.Graph->grab().toImage();
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, 0)) < 128;
        return n;
    };
    QCOMPARE(darkOnTopRow(), 0);
    rig.Graph->setFocus();
    // Dotted, so dark pixels cover only part of the top row; a quarter of the width is enough to
    // show the frame is there.
    QVERIFY(darkOnTopRow() > rig.Graph->width() / 4); // dotted
    rig.Edit->setFocus();
    QCOMPARE(darkOnTopRow(), 0);
}

void TestGraphInput::findPointOnCurve()
{
    auto g = MakeDrawnGraph();
    // Replaces the default curve. The hidden curve is on the right axis with a point close by:
    // (50.3, 2.05).
    g->Curves()->Clear();
    AddCurve(*g, {{10, 1}, {50, 2}, {50.1, 2.01}});
    TCurve *hidden = AddCurve(*g, {{0, 0}, {50.3, 2.05}}, Qt::blue, 1, axRight);
    hidden->SetVisible(false);
    (void)g->DrawToBitmap();
    const QPoint at = g->GraphPointToPoint({50, 2});
    int ind = -1;
    TGraphPoint gp;
    // Both curves are near; the later one wins, compared on the left axis.
    QVERIFY(g->FindPointOnCurve(at, ind, gp));
    // ind is the index of the point within its curve: point 1 of the hidden curve.
    QCOMPARE(ind, 1);
    QCOMPARE(gp, (TGraphPoint{50.3, 2.05}));

    // With the hidden curve empty, the match falls to curve 0, whose point 1 is (50, 2).
    hidden->ClearPoints();
    QVERIFY(g->FindPointOnCurve(at, ind, gp));
    QCOMPARE(ind, 1); // the first near point of the curve
    QCOMPARE(gp, (TGraphPoint{50, 2}));

    QVERIFY(!g->FindPointOnCurve(g->GraphPointToPoint({30, 3}), ind, gp));
    // A miss sets ind to 0.
    QCOMPARE(ind, 0);
}

void TestGraphInput::findPointOnTinyControl_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 pixel wide") << QSize(1, 300);
    QTest::newRow("5 pixels high") << QSize(400, 5);
}

void TestGraphInput::findPointOnTinyControl()
{
    QFETCH(QSize, size);
    auto g = MakeDrawnGraph();
    g->resize(size);
    (void)g->DrawToBitmap();
    int ind = -1;
    TGraphPoint gp{7, 7};
    // A control this small gives no search tolerance, so the search fails at once. ind becomes 0
    // and gp keeps its old value.
    QVERIFY(!g->FindPointOnCurve({0, 0}, ind, gp));
    QCOMPARE(ind, 0);
    QCOMPARE(gp, (TGraphPoint{7, 7}));
}

void TestGraphInput::hint_data()
{
    QTest::addColumn<bool>("showHint");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // The hint reads point index: (x, y), with the decimals applied to both values.
    QTest::newRow("DecimalHint 0") << true << 0 << 10.0 << "0: (x:10, y:2)";
    QTest::newRow("DecimalHint 1") << true << 1 << 10.0 << "0: (x:10.0, y:2.0)";
    // Nowhere near a point, the hint is empty.
    QTest::newRow("away from the points") << true << 1 << 50.0 << "";
    QTest::newRow("hints off") << false << 1 << 10.0 << "";
}

void TestGraphInput::hint()
{
    QFETCH(bool, showHint);
    QFETCH(int, decimals);
    QFETCH(double, x);
    auto g = MakeDrawnGraph();
    g->Curves()->Clear();
    AddCurve(*g, {{10, 2}, {90, 3}});
    (void)g->DrawToBitmap();
    g->SetShowHint(showHint);
    g->SetDecimalHint(decimals);
    const QPoint at = g->GraphPointToPoint({x, 2});
    // A tooltip event at the point, which is the route a real hover hint takes.
    QHelpEvent help(QEvent::ToolTip, at, g->mapToGlobal(at));
    QApplication::sendEvent(g.get(), &help);
    QTEST(g->HintShown(), "text");
}

// OnKeyDown, OnMouseDown and OnMouseUp fire with the key or button, the
// modifiers and the position, before the graph reacts; hints are on from
// construction.
void TestGraphInput::publicEventsComeFirst()
{
    auto g = MakeDrawnGraph();
    // A newly constructed graph already has hints on.
    QVERIFY(TGraphM().ShowHint());
    QStringList seen;
    g->OnKeyDown = [&](TGraphM *sender, int key, Qt::KeyboardModifiers shift) {
        QCOMPARE(sender, g.get());
        // The scale is recorded at the moment of the key; seeing 100 means the handler ran before
        // the zoom.
        seen << QStringLiteral("key %1 %2 scale %3").arg(key).arg(int(shift)).arg(g->ScaleX());
    };
    g->OnMouseDown = [&](TGraphM *, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
        // Seeing markers 0 at the double click's press means the handler ran before the marker was
        // added.
        seen << QStringLiteral("down %1 %2 %3,%4 markers %5")
                    .arg(int(button)).arg(int(shift)).arg(pos.x()).arg(pos.y()).arg(g->Markers.size());
    };
    g->OnMouseUp = [&](TGraphM *, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
        seen << QStringLiteral("up %1 %2 %3,%4").arg(int(button)).arg(int(shift)).arg(pos.x()).arg(pos.y());
    };
    g->setFocus();
    QTest::keyClick(g.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(g->ScaleX() > 100);
    QTest::mousePress(g.get(), Qt::RightButton, Qt::NoModifier, {100, 90});
    QTest::mouseRelease(g.get(), Qt::RightButton, Qt::NoModifier, {110, 95});
    // Qt gives a double click's second press alone.
    QTest::mouseDClick(g.get(), Qt::LeftButton, Qt::ShiftModifier, {150, 120});
    QCOMPARE(g->Markers.size(), size_t(1));
    // Right is button 2 and left is 1. The double click gives one down and no up of its own.
    QCOMPARE(seen, (QStringList{QStringLiteral("key %1 %2 scale 100").arg(int(Qt::Key_Plus)).arg(int(Qt::KeypadModifier)),
                                QStringLiteral("down 2 0 100,90 markers 0"), QStringLiteral("up 2 0 110,95"),
                                QStringLiteral("down 1 %1 150,120 markers 0").arg(int(Qt::ShiftModifier))}));
}

QTEST_MAIN(TestGraphInput)
#include "tst_graphinput.moc"
