// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurveDrawing.h"

#include "FastLines.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Dashes and gaps in pixels along the line.
constexpr double kDashOn = 8, kDashOff = 5;

// The pieces of a polyline that the dash pattern draws, each handed to draw
// as a polyline of its own; the pattern runs on across the points.
template <typename Draw> void ForEachDash(std::span<const QPoint> pts, Draw draw)
{
    std::vector<QPoint> piece{pts[0]};
    double phase = 0; // along the pattern, 0 .. kDashOn + kDashOff
    for (size_t i = 1; i < pts.size(); ++i) {
        const QPointF a = pts[i - 1], b = pts[i];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        double t = 0;
        while (t < len) {
            const bool on = phase < kDashOn;
            const double step = std::min((on ? kDashOn : kDashOn + kDashOff) - phase, len - t);
            t += step;
            phase += step;
            const QPoint at = (a + (b - a) * (t / len)).toPoint();
            if (on)
                piece.push_back(at);
            if (on && phase >= kDashOn) {
                if (piece.size() >= 2)
                    draw(piece);
                piece.clear();
            } else if (!on && phase >= kDashOn + kDashOff) {
                phase = 0;
                piece.assign(1, at);
            }
        }
    }
    if (phase < kDashOn && piece.size() >= 2)
        draw(piece);
}

} // namespace

TCurveStyle MakeCurveStyle(const QColor &color, int thickLine, bool marks)
{
    TCurveStyle s;
    s.Color = color;
    s.Marks = marks;
    if (thickLine > 1 && marks) {
        s.M1 = thickLine / 2;
        s.M2 = thickLine - s.M1;
        s.PenWidth = 1;
    } else {
        // A width below 1 still draws a 1-pixel line.
        s.PenWidth = std::max(thickLine, 1);
        if (marks) {
            s.M1 = 2;
            s.M2 = 3;
        }
    }
    return s;
}

void DrawCurvePoints(QPainter &p, std::span<const QPoint> points, const TCurveStyle &style,
                     const QRect &clip)
{
    if (points.size() < 2)
        return;
    auto *image = dynamic_cast<QImage *>(p.device());
    if (!style.Marks && style.Dashed && image && image->format() == QImage::Format_RGB32) {
        ForEachDash(points, [&](const std::vector<QPoint> &piece) {
            DrawCurveFast(*image, piece.data(), static_cast<int>(piece.size()), style.Color.rgb(), style.PenWidth,
                          clip, true);
        });
        return;
    }
    if (!style.Marks && image && image->format() == QImage::Format_RGB32) {
        // The canvas's line-to leaves out the end pixel of a one-pixel line.
        DrawCurveFast(*image, points.data(), static_cast<int>(points.size()), style.Color.rgb(),
                      style.PenWidth, clip, false);
        return;
    }
    QPen pen(style.Color, style.PenWidth, style.Dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(style.PenWidth == 1);
    p.setPen(pen);
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
    if (style.Marks) {
        const int size = style.M1 + style.M2;
        for (size_t i = 1; i < points.size(); ++i)
            p.fillRect(points[i].x() - style.M1, points[i].y() - style.M1, size, size, style.Color);
    }
}
