// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse, wheel, key, focus and hint handling of TGraphM, and the
// measuring figure painted over its picture.

#include "GraphM.h"

#include "GraphInteraction.h"
#include "Navigator.h"

#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The hint asks again this often while it is shown, so it follows the cursor.
constexpr int kHintRequeryMs = 200;

} // namespace

// ---- mouse -----------------------------------------------------------------

void TGraphM::mousePressEvent(QMouseEvent *event)
{
    // OnMouseDown is called before MousePress changes any state, so a handler sees the press flags
    // as they were before this click.
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
    MousePress(event->button(), event->position().toPoint(), false);
}

void TGraphM::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click here.
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint());
    MousePress(event->button(), event->position().toPoint(), true);
}

// Both single and double presses come here. It clears both press states and records the press
// pixel in PHit. A left press then arms measuring, a left double press toggles a marker, and a
// right press arms panning. Any other button leaves both states cleared.
void TGraphM::MousePress(Qt::MouseButton button, QPoint pos, bool doubleClick)
{
    HideHint();
    // paintEvent draws the figure only while both flags are set. Clearing them without repainting
    // the figure's bounds would leave its pixels on screen.
    if (IsMeasureDown && IsMeasureMove)
        update(MeasureFigureBounds(MeasureFrom, MeasureTo)); // its figure goes
    IsShiftDown = false;
    IsMeasureDown = false;
    PHit = pos;
    switch (button) {
    case Qt::LeftButton:
        if (doubleClick) {
            ToggleMarker(pos);
        } else {
            IsMeasureDown = true;
            IsMeasureMove = false;
            MeasureFrom = pos;
        }
        break;
    case Qt::RightButton:
        IsShiftDown = true;
        break;
    default:
        break;
    }
}

// Markers are compared in pixels at the current view. Example: a marker at (100,50) and a double
// click at (103,46) differ by 3 and 4, both under 5, so the marker is erased. A click at (105,50)
// adds a marker at the graph point under PHit, which MousePress has just set to pos.
void TGraphM::ToggleMarker(QPoint pos)
{
    std::vector<QPoint> pixels;
    pixels.reserve(Markers.size());
    for (const TGraphPoint &m : Markers)
        pixels.push_back(GraphPointToPoint(m));
    const int near = MarkerNear(pixels, pos);
    if (near >= 0) {
        Markers.erase(Markers.begin() + near);
        // The erase path skips AddMarker, so the repaint is requested here.
        RequestRepaint();
    } else {
        const TGraphPoint m = PointToGraphPoint(PHit);
        AddMarker(m.X, m.Y);
    }
}

void TGraphM::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, pos);
    // A move with no button and no modifier only reaches OnMouseMove. With only a modifier held,
    // the pan and measure branches still run if their flags are set.
    if (event->buttons() == Qt::NoButton && event->modifiers() == Qt::NoModifier)
        return;
    // ShiftView moves PHit to pos, so each move pans only by the distance since the previous one.
    // When the view is not zoomed, a right drag does nothing.
    if (IsShiftDown && Zoomed() && pos != PHit) {
        IsShiftMove = true;
        ShiftView(pos);
    }
    // Example: from (10,10), old end (50,40), new end (30,60). The old bounds (9,9)-(51,41) and
    // the new (9,9)-(31,61) are joined, so the old figure is erased and the new one drawn in one
    // update.
    if (IsMeasureDown && pos != MeasureFrom) {
        // Only the figure's old and new places are painted again: the
        // picture under them comes from the last drawing.
        QRect dirty = MeasureFigureBounds(MeasureFrom, pos);
        if (IsMeasureMove)
            dirty |= MeasureFigureBounds(MeasureFrom, MeasureTo);
        MeasureTo = pos;
        IsMeasureMove = true;
        update(dirty);
    }
}

void TGraphM::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), event->position().toPoint());
    // FFocusFromClick is set by focusInEvent when the focus came from the mouse.
    if (FFocusFromClick) {
        // A click on a graph without the focus only focuses it; the states
        // of the press stay until the next one.
        FFocusFromClick = false;
        return;
    }
    // A right drag that panned ends here; PHit keeps the last panned pixel.
    if (IsShiftMove) {
        IsShiftMove = false;
        IsShiftDown = false;
    } else if (IsMeasureMove) {
        IsMeasureDown = false;
        IsMeasureMove = false;
        RequestRepaint();
    } else {
        IsMeasureDown = false;
        IsShiftDown = false;
        PHit = event->position().toPoint();
        if (event->button() == Qt::MiddleButton)
            SetScaleXY(100);
    }
}

void TGraphM::wheelEvent(QWheelEvent *event)
{
    // The graph keeps every wheel notification to itself.
    event->accept();
    // The event is already accepted, so a graph without data swallows the wheel without zooming.
    if (!HasPlotData())
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const std::optional<bool> zoomIn = WheelZoomsIn(event->angleDelta(), shift);
    if (!zoomIn)
        return;
    PHit = event->position().toPoint();
    IsShiftDown = false;
    // Example: angleDelta (0,-120) gives delta -120, so it zooms in. With FScaleMode smX and no
    // Shift the target is X, and an FStepScale of 20 gives SetScaleX(FScaleX + 10).
    Zoom(ZoomTarget(FScaleMode, shift), ZoomStep(FStepScale, *zoomIn));
}

// For Both, X's zoom plus the step goes to SetScaleXY, and FScaleY is not read.
void TGraphM::Zoom(TZoomTarget target, int step)
{
    switch (target) {
    case TZoomTarget::X:
        SetScaleX(FScaleX + step);
        break;
    case TZoomTarget::Y:
        SetScaleY(FScaleY + step);
        break;
    case TZoomTarget::Both:
        SetScaleXY(FScaleX + step);
        break;
    }
}

// The graph distance between PHit and p is added to each window, so the data under PHit ends up
// under p. Example: PHit at x=2.0 and p at x=2.5 move the X window by -0.5. Only X is clamped to
// FMinXValue..FMaxXValue. The left and right Y windows move only when a visible curve uses that
// axis, and the right one is measured with PointToGraphPointR.
void TGraphM::ShiftView(QPoint p)
{
    const TGraphPoint a = PointToGraphPoint(PHit);
    const TGraphPoint b = PointToGraphPoint(p);
    scMinX += a.X - b.X;
    scMaxX += a.X - b.X;
    ClampWindow(scMinX, scMaxX, FMinXValue, FMaxXValue);
    if (HasVisibleCurveOnAxis(axLeft)) {
        scMinY += a.Y - b.Y;
        scMaxY += a.Y - b.Y;
    }
    if (HasVisibleCurveOnAxis(axRight)) {
        const double d = PointToGraphPointR(PHit).Y - PointToGraphPointR(p).Y;
        scMinYr += d;
        scMaxYr += d;
    }
    // The next call measures from p, so a drag pans step by step.
    PHit = p;
    RequestRepaint();
}

// ---- keys and focus ----------------------------------------------------------

void TGraphM::keyPressEvent(QKeyEvent *event)
{
    // OnKeyDown sees every key, including those passed on to QWidget.
    if (OnKeyDown)
        OnKeyDown(this, event->key(), event->modifiers());
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        const bool zoomIn = key == Qt::Key_Plus;
        // Zooming in is always allowed, but zooming out only when the view is zoomed.
        if (zoomIn || Zoomed()) {
            PHit = QPoint(-1, 0);
            Zoom(ZoomTarget(FScaleMode, shift), ZoomStep(FStepScale, zoomIn));
        }
        return;
    }
    if (keypad && key == Qt::Key_Asterisk) {
        SetScaleXY(100);
        return;
    }
    // Example: width 600, height 400, MargX 40, MargY 30 give q = (320,185). Left gives (310,185).
    // With Ctrl, dx = 550 gives (-230,185).
    const QPoint q = ArrowPanCentre(width(), height(), MargX, MargY);
    if (const std::optional<QPoint> target = ArrowPanTarget(key, ctrl, q, width(), height(), MargX, MargY)) {
        // The arrows are the graph's own: they never move the focus.
        if (Zoomed()) {
            PHit = q;
            ShiftView(*target);
        }
        return;
    }
    // Every other key, such as Tab, gets the base handling.
    QWidget::keyPressEvent(event);
}

void TGraphM::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // After a focusing click, the release of that click only clears this flag.
    FFocusFromClick = event->reason() == Qt::MouseFocusReason;
    RequestRepaint(); // the focus frame
}

void TGraphM::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FFocusFromClick = false;
    RequestRepaint();
}

// ---- hover hint --------------------------------------------------------------

bool TGraphM::FindPointOnCurve(QPoint p, int &ind, TGraphPoint &gp)
{
    ind = 0;
    const TGraphPoint g = PointToGraphPoint(p);
    // The tolerances are the window span over half the width and over a sixth of the height, i.e.
    // two pixels in X and six in Y. Example: an X span of 100 over a width of 400 gives 0.5. A
    // widget narrower than 2 or lower than 6 pixels gets a divisor of 0 and finds nothing. Only
    // the left-axis Y window is used.
    const std::optional<double> tolX = SearchTolerance(scMaxX - scMinX, width() / 2);
    const std::optional<double> tolY = SearchTolerance(scMaxY - scMinY, height() / 6);
    if (!tolX || !tolY)
        return false;
    bool found = false;
    // Each curve is searched while the mutex is held. A hit on a later curve replaces one on an
    // earlier curve, and within a curve the first point in tolerance counts. Curves with fewer
    // than two points are skipped.
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    for (int i = 0; i < FCurves->Count(); ++i) {
        const std::span<const TGraphPoint> points = FCurves->Items(i)->PointSpan();
        if (points.size() < 2)
            continue;
        const int hit = FindNearPoint(points, g, *tolX, *tolY);
        if (hit >= 0) {
            gp = points[size_t(hit)];
            ind = hit;
            found = true;
        }
    }
    return found;
}

void TGraphM::SetShowHint(bool value)
{
    // Switching it off hides a shown hint at once.
    FShowHint = value;
    if (!value)
        HideHint();
}

QString TGraphM::HintShown() const
{
    return FHint && FHint->isVisible() ? FHint->text() : QString();
}

bool TGraphM::event(QEvent *event)
{
    // While hints are on, every ToolTip event is consumed, so Qt's own tooltip never appears.
    if (event->type() == QEvent::ToolTip && FShowHint) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QueryHint(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void TGraphM::QueryHint(QPoint pos, QPoint globalPos)
{
    int ind = 0;
    TGraphPoint gp;
    if (!FindPointOnCurve(pos, ind, gp)) {
        HideHint();
        return;
    }
    // The label and timer are made on the first hit and reused afterwards. HideHint relies on both
    // existing together.
    if (!FHint) {
        FHint = new QLabel(this, Qt::ToolTip);
        FHint->setAutoFillBackground(true);
        QPalette pal = FHint->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        FHint->setPalette(pal);
        FHint->setFrameStyle(QFrame::Box | QFrame::Plain);
        FHint->setMargin(2);
        FHintTimer = new QTimer(this);
        FHintTimer->setInterval(kHintRequeryMs);
        // Each tick queries again at the current cursor, so the hint moves with it. It hides once
        // the cursor leaves the widget or no point is near.
        connect(FHintTimer, &QTimer::timeout, this, [this] {
            const QPoint cursor = QCursor::pos();
            if (rect().contains(mapFromGlobal(cursor)))
                QueryHint(mapFromGlobal(cursor), cursor);
            else
                HideHint();
        });
    }
    FHint->setText(HintText(ind, gp, FDecimalHint));
    FHint->adjustSize();
    FHint->move(globalPos + QPoint(0, 20)); // below the cursor
    FHint->show();
    // start restarts the timer, so the next query comes a full interval after this one.
    FHintTimer->start();
}

void TGraphM::HideHint()
{
    if (!FHint)
        return;
    FHintTimer->stop();
    FHint->hide();
}

void TGraphM::leaveEvent(QEvent *event)
{
    HideHint();
    QWidget::leaveEvent(event);
}

// ---- painting ----------------------------------------------------------------

void TGraphM::paintEvent(QPaintEvent *event)
{
    // The picture is redrawn only when it is missing, its size differs from the widget, or a
    // repaint was requested since it was drawn. Otherwise the cached picture is copied, which
    // keeps the updates of the measuring figure cheap.
    const quint64 requests = FRepaintRequests.load();
    if (FPicture.isNull() || FPicture.size() != size() || requests != FPictureRequests) {
        // Taken before the drawing: a request made while it runs gets a
        // drawing of its own.
        FPictureRequests = requests;
        FSinceLastPaint.start();
        FPicture = DrawToBitmap();
        UpdateNavigator();
    }
    QPainter p(this);
    // Only the damaged rectangle is copied from the picture.
    p.drawImage(event->rect(), FPicture, event->rect());
    if (IsMeasureDown && IsMeasureMove)
        DrawMeasureFigure(p);
}

void TGraphM::DrawMeasureFigure(QPainter &p) const
{
    QPen pen(QColor(0x00, 0x80, 0x00), 1, Qt::DashLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(MeasureFrom, MeasureTo);
    const QRect r = QRect(MeasureFrom, MeasureTo).normalized();
    // Example: from (10,10) to (50,40) gives r of 41 by 31, and drawRect(10,10,40,30) covers
    // pixels 10..50 and 10..40. These lie inside MeasureFigureBounds.
    p.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
}

void TGraphM::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The SmPan panel is placed again for the new size.
    if (SmPan)
        SmPan->SizeAndPlace();
}
