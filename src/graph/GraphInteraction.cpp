// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphInteraction.h"

#include "AxisTicks.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TZoomTarget ZoomTarget(TScaleMode mode, bool shift)
{
    switch (mode) {
    case smX:
        return shift ? TZoomTarget::Y : TZoomTarget::X;
    case smY:
        return shift ? TZoomTarget::X : TZoomTarget::Y;
    case smXY:
        break;
    }
    return TZoomTarget::Both;
}

int ZoomStep(int stepScale, bool zoomIn)
{
    // Integer division: a StepScale of 25 gives 12, and a StepScale of 1 gives 0, so the zoom does
    // not change.
    const int step = stepScale / 2;
    return zoomIn ? step : -step;
}

std::optional<bool> WheelZoomsIn(QPoint angleDelta, bool shift)
{
    // The horizontal turn counts only when the vertical one is zero and Shift is held. Example:
    // (120,0) with Shift gives 120, which zooms out. Without Shift it gives 0 and no value.
    const int delta = angleDelta.y() != 0 || !shift ? angleDelta.y() : angleDelta.x();
    if (delta == 0)
        return std::nullopt;
    return delta < 0;
}

QPoint ArrowPanCentre(int width, int height, int margX, int margY)
{
    return QPoint((width - margX) / 2 + margX, (height - margY) / 2);
}

std::optional<QPoint> ArrowPanTarget(int key, bool ctrl, QPoint q, int width, int height, int margX,
                                     int margY)
{
    // With Ctrl the step is the plot width less 10 pixels, or the plot height less 8.
    const int dx = ctrl ? width - margX - 10 : 10;
    const int dy = ctrl ? height - margY - 8 : 10;
    switch (key) {
    case Qt::Key_Left:
        return q - QPoint(dx, 0);
    case Qt::Key_Right:
        return q + QPoint(dx, 0);
    case Qt::Key_Up:
        return q - QPoint(0, dy);
    case Qt::Key_Down:
        return q + QPoint(0, dy);
    default:
        return std::nullopt;
    }
}

void ClampWindow(double &winMin, double &winMax, double lo, double hi)
{
    // The width is kept. Example: 8..12 with lo 0 and hi 10 moves to 6..10. A window wider than
    // hi-lo ends at hi with its minimum below lo.
    const double w = winMax - winMin;
    if (winMin < lo) {
        winMin = lo;
        winMax = lo + w;
    }
    if (winMax > hi) {
        winMax = hi;
        winMin = hi - w;
    }
}

int MarkerNear(std::span<const QPoint> markerPixels, QPoint click)
{
    for (size_t i = 0; i < markerPixels.size(); ++i) {
        const QPoint d = markerPixels[i] - click;
        if (std::abs(d.x()) < 5 && std::abs(d.y()) < 5)
            return int(i);
    }
    return -1;
}

std::optional<double> SearchTolerance(double span, int pixels)
{
    // A pixel count of 0 would divide by zero.
    if (pixels == 0)
        return std::nullopt;
    return span / pixels;
}

bool WithinTolerance(double a, double b, double tol)
{
    // A tolerance of 0 arises from a zero-width window; this case keeps equal values matching.
    if (tol == 0)
        tol = std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
    return std::fabs(a - b) <= tol;
}

int FindNearPoint(std::span<const TGraphPoint> points, TGraphPoint g, double tolX, double tolY)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (WithinTolerance(points[i].X, g.X, tolX) && WithinTolerance(points[i].Y, g.Y, tolY))
            return int(i);
    return -1;
}

QString HintText(int index, TGraphPoint gp, int decimals)
{
    // The index goes to %1, and the two formatted values fill %2 and %3 in one call.
    return QStringLiteral("%1: (x:%2, y:%3)")
        .arg(index)
        .arg(FormatAxisValue(gp.X, decimals), FormatAxisValue(gp.Y, decimals));
}

QRect MeasureFigureBounds(QPoint from, QPoint to)
{
    // One pixel of slack on every side covers the pen's rounding.
    return QRect(from, to).normalized().adjusted(-1, -1, 1, 1);
}
