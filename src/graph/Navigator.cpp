// SPDX-License-Identifier: GPL-3.0-or-later
#include "Navigator.h"

#include "CurveDrawing.h"
#include "FastLines.h"
#include "GraphM.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double kOpacity = 150.0 / 255.0;

QPen OnePixelPen(const QColor &color)
{
    QPen pen(color, 1);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

// The navigator is a top-level tool window with no frame that stays on top, created with the graph
// as its parent. Its position is therefore given in screen coordinates, as SizeAndPlace does.
TNavigator::TNavigator(TGraphM *graph)
    : QWidget(graph, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus),
      FGraph(graph)
{
    // The keyboard stays with the graph's window while the navigator shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent fills the whole widget itself, so Qt does not need to erase the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Window opacity 150/255, about 0.59, lets the graph show through the navigator.
    setWindowOpacity(kOpacity);
}

QSize TNavigator::ClientSize() const
{
    // Client size is the outer size less the 2-pixel band on each side. For example, a 204x154
    // window gives a 200x150 client area.
    return size() - QSize(2 * kNavigatorBorder, 2 * kNavigatorBorder);
}

void TNavigator::SizeAndPlace()
{
    // A graph of 800x600 gives a 200x150 client area and a 204x154 window. Its top-left lands
    // 596,446 from the graph's screen origin, so both bottom-right corners meet.
    const QSize outer = NavigatorOuterSize(NavigatorClientSize(FGraph->size()));
    resize(outer);
    move(NavigatorTopLeft(FGraph->mapToGlobal(QPoint(0, 0)), FGraph->size(), outer));
}

void TNavigator::UpdateWin(const TNavRanges &ranges, bool sh)
{
    // UpdateWin only stores the state; update() schedules a paint, and Picture reads FRanges and
    // FSh there.
    FRanges = ranges;
    FSh = sh;
    update();
}

QImage TNavigator::Picture()
{
    const QSize cs = ClientSize();
    // The cached curves picture is copied, so the red frame and caption drawn below never reach
    // FCurves.
    QImage image = CurvesPicture(cs).copy();
    QPainter p(&image);
    if (FScale.Valid()) {
        // FRN is recomputed on every paint that has a valid scale. mousePressEvent centres this
        // same rectangle on the press.
        FRN = NavigatorFrame(cs, FRanges, FScale);
        if (FSh) {
            // The clip covers x and y from 1 to the client edge. The frame can cover the grey
            // border's right and bottom lines but never its left and top ones.
            p.setClipRect(1, 1, cs.width() - 1, cs.height() - 1);
            p.setPen(OnePixelPen(QColor(255, 0, 0)));
            // Right and Bottom lie outside the rectangle, and a one-pixel drawRect covers width+1
            // pixels. For example, Left 10 and Right 18 give width 7, which outlines pixels 10 to
            // 17.
            p.drawRect(FRN.Left, FRN.Top, FRN.Right - FRN.Left - 1, FRN.Bottom - FRN.Top - 1);
            p.setClipping(false);
        }
    }
    // The caption is the window title set from FNavigatorText. An empty title draws no box.
    const QString caption = windowTitle();
    if (!caption.isEmpty()) {
        QFont font = p.font();
        font.setPointSize(8);
        p.setFont(font);
        const QFontMetrics fm = p.fontMetrics();
        // The white box is exactly as wide as the caption text and sits at 4,2, so the curves do
        // not show under the letters.
        const QRect r(4, 2, fm.horizontalAdvance(caption), fm.height());
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
    return image;
}

const QImage &TNavigator::CurvesPicture(QSize cs)
{
    // The graph's mutex is held while the key is built and the curves are drawn, so the stamps and
    // the drawing come from the same state of the curves.
    std::lock_guard<std::recursive_mutex> lock(FGraph->Mutex());
    const TCurves &curves = *FGraph->Curves();
    // The key holds one change stamp per curve, in list order. Adding, removing or changing any
    // curve, even a hidden one, makes the next paint redraw.
    TCurvesKey key{cs, FRanges.MinX, FRanges.MaxX, FRanges.MinY, FRanges.MaxY, {}};
    key.Stamps.reserve(size_t(curves.Count()));
    for (int i = 0; i < curves.Count(); ++i)
        key.Stamps.push_back(curves.Items(i)->ChangeStamp());
    // A null image means nothing is cached yet, so the first call always draws.
    if (!FCurves.isNull() && key == FCurvesKey)
        return FCurves;

    // expandedTo keeps the image at least 1x1. For example, a graph under 4 pixels wide gives
    // client width 0, and the image is still not null.
    FCurves = QImage(cs.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    FCurves.fill(Qt::white);
    {
        QPainter p(&FCurves);
        p.setPen(OnePixelPen(QColor(128, 128, 128)));
        // The grey border runs along the outermost pixels of the client area.
        p.drawRect(0, 0, cs.width() - 1, cs.height() - 1);
    }
    // Without curves there is nothing to re-centre on: a press then finds no
    // valid scale and leaves the graph alone.
    FScale = curves.Count() > 0 ? NavigatorScale(cs, FRanges) : TNavScale{};
    if (FScale.Valid())
        DrawCurves(FCurves);
    // The key is stored only after drawing, so the cached image and the key always describe the
    // same picture.
    FCurvesKey = std::move(key);
    return FCurves;
}

void TNavigator::DrawCurves(QImage &image)
{
    // Curves may run over the right and bottom frame lines, never over the
    // left and top ones.
    const QSize cs = ClientSize();
    // The clip rectangle spans 1 to the client's width and height, which excludes only column 0
    // and row 0.
    const QRect clip(1, 1, cs.width() - 1, cs.height() - 1);
    std::vector<QPoint> pixels;
    const TCurves &curves = *FGraph->Curves();
    for (int i = 0; i < curves.Count(); ++i) {
        const TCurve &c = *curves.Items(i);
        if (!c.Visible())
            continue;
        // Every curve goes against the left axis's range, whatever its axis.
        ForEachFiniteRun(
            c.PointSpan(), pixels, [&](const TGraphPoint &pt) { return NavigatorPixel(pt, cs, FRanges, FScale); },
            [&](std::span<const QPoint> run) {
                // Each run of points goes to DrawCurveFast in the curve's colour, one pixel wide,
                // within the clip.
                DrawCurveFast(image, run.data(), int(run.size()), c.Color().rgb(), 1, clip, false);
            });
    }
}

void TNavigator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The white fill paints the 2-pixel band around the picture, which WA_OpaquePaintEvent leaves
    // to this handler.
    p.fillRect(rect(), Qt::white);
    p.drawImage(kNavigatorBorder, kNavigatorBorder, Picture());
}

void TNavigator::mousePressEvent(QMouseEvent *event)
{
    // Only the left button moves the graph's window; other buttons are ignored.
    if (event->button() != Qt::LeftButton)
        return;
    const QSize cs = ClientSize();
    // The border is subtracted to get client coordinates. For example, a press at 52,40 becomes
    // 50,38.
    const QPoint pos = event->position().toPoint() - QPoint(kNavigatorBorder, kNavigatorBorder);
    const TNavRect moved = CentreFrameOn(FRN, pos, cs);
    // The window keeps its span: only its corner is taken from the frame,
    // whose pixel-rounded edges would stretch the axes against the curves.
    if (const std::optional<TGraphPoint> corner = NavigatorWindowCorner(moved, cs, FRanges, FScale))
        FGraph->ShiftFromNavigator(corner->X, corner->Y);
}

// ---- the graph's side ----------------------------------------------------------

TNavRanges TGraphM::NavigatorRanges() const
{
    // The values are in TNavRanges field order: the full X and Y ranges as max/min pairs, then the
    // visible window's.
    return {FMaxXValue, FMinXValue, FMaxYValue, FMinYValue, scMaxX, scMinX, scMaxY, scMinY};
}

void TGraphM::SetNavigator(bool value)
{
    // Setting the value it already has does nothing, so repeated calls do not re-show or raise the
    // window.
    if (value == FNavigator)
        return;
    FNavigator = value;
    // The window is created on the first call that changes the value, even one that turns it off,
    // and is then kept. Later calls only show or hide it.
    if (!SmPan) {
        SmPan = new TNavigator(this);
        SmPan->setWindowTitle(FNavigatorText);
        SmPan->SizeAndPlace();
    }
    if (value) {
        // Fresh ranges are passed in before the window shows, so it never paints stale ones.
        // Zoomed() decides whether the red frame is drawn.
        SmPan->UpdateWin(NavigatorRanges(), Zoomed());
        SmPan->show();
        SmPan->raise();
    } else {
        SmPan->hide();
    }
}

void TGraphM::SetNavigatorText(const QString &value)
{
    FNavigatorText = value;
    if (SmPan) {
        SmPan->setWindowTitle(value);
        // The caption is drawn by Picture, so a repaint is needed for a new title to appear.
        SmPan->update();
    }
}

void TGraphM::ShiftFromNavigator(double scX, double scY)
{
    // Only the corner moves and the spans are kept. For example, X 10..30 with corner X 50 becomes
    // 50..70, and Y 4..8 with corner Y 12 becomes 8..12.
    const double w = scMaxX - scMinX;
    const double h = scMaxY - scMinY;
    scMinX = scX;
    scMaxX = scX + w;
    scMaxY = scY;
    scMinY = scY - h;
    RequestRepaint();
}

void TGraphM::UpdateNavigator()
{
    if (!SmPan)
        return;
    // Only a change of width re-sizes and re-places the window. A change of height alone keeps the
    // old size and place.
    if (SmPan->ClientSize().width() != NavigatorClientSize(size()).width())
        SmPan->SizeAndPlace();
    SmPan->UpdateWin(NavigatorRanges(), Zoomed());
}
