// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of TGraphM: the whole picture is built off-screen in one pass.

#include "GraphM.h"

#include "AxisTicks.h"
#include "CurveDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <new>

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// The picture is laid out for a 96 dpi canvas, whatever the screen says.
constexpr int kDotsPerMeter = 3780;
// Minimum label spacing handed to ComputeAxisTicks for both value axes; the X axis uses its label
// width plus 2 instead.
constexpr int kValueLabelSpacing = 14;
// How much of a band's colour covers what lies below it.
constexpr int kBandAlpha = 70;

QFont NamedFont(const char *family, int points, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Flat caps make a line end exactly where LineTo puts it.
QPen SolidPen(const QColor &color)
{
    QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

// One pixel on, one off; used for grid lines and the focus frame.
QPen DottedPen(const QColor &color)
{
    QPen pen = SolidPen(color);
    pen.setDashPattern({1.0, 1.0});
    return pen;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// A horizontal or vertical line from a towards b, b's own pixel excluded.
// Qt's flat-capped cosmetic lines leave out their right or bottom end pixel,
// whichever way they run, so the pixel run is drawn from its low end.
void LineTo(QPainter &p, QPoint a, QPoint b)
{
    if (a == b)
        return;
    const QPoint step(Sign(b.x() - a.x()), Sign(b.y() - a.y()));
    // Example: a=(10,5), b=(4,5) gives step=(-1,0), last=(5,5), lo=(5,5), hi=(10,5), and
    // drawLine((5,5),(11,5)) sets pixels 5..10, so a is kept and b is left out.
    const QPoint last = b - step;
    const QPoint lo(std::min(a.x(), last.x()), std::min(a.y(), last.y()));
    const QPoint hi(std::max(a.x(), last.x()), std::max(a.y(), last.y()));
    p.drawLine(lo, hi + QPoint(step.x() != 0, step.y() != 0));
}

// One line of text placed in the box x1..x2 (exclusive), top-aligned and
// clipped to the box, on an opaque background behind the text itself.
void DrawBoxText(QPainter &p, int x1, int y1, int x2, int y2, Qt::Alignment align,
                 const QString &text, const QColor &background)
{
    const QRect box(x1, y1, x2 - x1, y2 - y1);
    if (box.isEmpty())
        return;
    const QFontMetrics fm = p.fontMetrics();
    const int w = fm.horizontalAdvance(text);
    // Any alignment other than AlignRight centres the text in the box; text wider than the box is
    // cut by the clip.
    const int left = align & Qt::AlignRight ? x2 - w : x1 + (box.width() - w) / 2;
    const QRect textRect(left, y1, w, fm.height());
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.fillRect(textRect & box, background);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

} // namespace

QImage TGraphM::DrawToBitmap()
{
    // Both the graph's and the extra curves' mutexes are held for the whole drawing, taken in that
    // order.
    Lock lock(Mutex());
    Lock extras(FExtras->Mutex());
    if (width() <= 0 || height() <= 0)
        return QImage();
    try {
        return DrawPicture();
    } catch (...) {
        // A layer may be half made.
        FLayers.Clear();
        throw;
    }
}

QImage TGraphM::DrawPicture()
{
    ResetWindows();
    // This key, taken before anything is drawn, is compared with the one stored after the last
    // full drawing.
    const TGraphSceneKey key = SceneKey();
    const int n = FCurves->Count();
    // Change stamps of every curve, so PlanLayers can tell which curves changed since the cached
    // layers were made.
    std::vector<quint64> stamps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        stamps[size_t(i)] = FCurves->Items(i)->ChangeStamp();

    QImage image(width(), height(), QImage::Format_RGB32);
    // A null image means the pixels could not be allocated; the bad_alloc reaches DrawToBitmap,
    // which drops the layers.
    if (image.isNull())
        throw std::bad_alloc();
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);

    // Reuse needs the cache enabled, a complete previous drawing and an unchanged scene key.
    const bool reuse = FLayerCache && FLayers.Valid && FLayers.Key == key;
    TLayerPlan plan;
    if (reuse) {
        plan = PlanLayers(FLayers.Drawn, FLayers.CurveCount, stamps);
        // The background is not drawn on this path, so the layout fields it would set are restored
        // from the snapshot, since curves and markers are mapped with them.
        SetGeometry(FLayers.Geometry);
        CopyPixels(plan.FromCurveLayer ? FLayers.Curves : FLayers.Back, image);
    } else {
        FLayers.Valid = false;
        // Full redraw: the curve layer is captured just before the last curve, e.g. n=5 gives
        // Keep=4, so the layer holds curves 0..3.
        plan.Keep = std::max(n - 1, 0);
    }

    QPainter p(&image);
    if (!reuse) {
        DrawBackground(p);
        DrawExtraCurves(p);
        if (FLayerCache) {
            CopyPixels(image, FLayers.Back);
            // Keyed by the label boxes and lengths this drawing leaves
            // behind: a drawing that starts from them gives this picture.
            FLayers.Key = SceneKey();
            FLayers.Geometry = Geometry();
        }
    }
    const QRect plot = PlotClip();
    if (!plot.isEmpty())
        p.setClipRect(plot);
    // The loop runs to n inclusive so that a snapshot at Keep == n can still be taken after the
    // last curve.
    for (int i = plan.Start; i <= n; ++i) {
        if (FLayerCache && i == plan.Keep && plan.Snapshot()) {
            // The raster engine writes straight into the image, so its
            // pixels are complete here.
            CopyPixels(image, FLayers.Curves);
            // Number of curves the curve layer now holds.
            FLayers.CurveCount = i;
        }
        if (i < n && !plot.isEmpty())
            DrawCurve(p, *FCurves->Items(i), plot);
    }
    // After the layers' snapshots: the bands belong to no cached layer.
    if (!plot.isEmpty())
        DrawBands(p);
    DrawLegend(p);
    DrawMarkers(p);
    p.end();
    if (FLayerCache) {
        // Stamps and validity are stored only after the drawing completes; a throw never reaches
        // this point.
        FLayers.Drawn = std::move(stamps);
        FLayers.Valid = true;
    }
    return image;
}

TGraphSceneKey TGraphM::SceneKey() const
{
    // Any field that changes makes the cached layers unusable. The extra curves' stamps are
    // included because those curves live in the background layer.
    TGraphSceneKey k;
    k.Size = size();
    k.Focus = hasFocus();
    k.Color = FColor.rgb();
    k.ColorAxis = FColorAxis.rgb();
    k.ColorGrid = FColorGrid.rgb();
    k.ZoomTextColor = clTxtScale.rgb();
    k.GridX = FGridX;
    k.GridY = FGridY;
    k.ShowTextScale = FShowTextScale;
    k.Details = FDetails;
    k.RightAxis = RightAxisShown();
    for (int i = 0; i < FExtras->Count(); ++i)
        k.Extras.push_back(FExtras->Items(i)->ChangeStamp());
    k.Precision = FPrecision;
    k.ScaleX = FScaleX;
    const double ranges[6] = {FMinXValue, FMaxXValue, FMinYValue, FMaxYValue, FMinYRValue, FMaxYRValue};
    const double windows[6] = {scMinX, scMaxX, scMinY, scMaxY, scMinYr, scMaxYr};
    std::copy(std::begin(ranges), std::end(ranges), k.Ranges);
    std::copy(std::begin(windows), std::end(windows), k.Windows);
    k.SclKX = SclKX;
    k.SclKY = SclKY;
    k.RTextX = RTextX;
    k.RTextY = RTextY;
    k.RTextYr = RTextYr;
    k.LenX = LenX;
    k.LenY = LenY;
    return k;
}

TGraphGeometry TGraphM::Geometry() const
{
    // The layout values a full drawing produces; a reused background restores them through
    // SetGeometry.
    return {MargX, LenX, LenY, RTextX, RTextY, RTextYr, VpDX, VpDY, VpDYr};
}

void TGraphM::SetGeometry(const TGraphGeometry &g)
{
    MargX = g.MargX;
    LenX = g.LenX;
    LenY = g.LenY;
    RTextX = g.RTextX;
    RTextY = g.RTextY;
    RTextYr = g.RTextYr;
    VpDX = g.VpDX;
    VpDY = g.VpDY;
    VpDYr = g.VpDYr;
}

void TGraphM::DrawBackground(QPainter &p)
{
    const int W = width();
    const int H = height();
    p.fillRect(0, 0, W, H, FColor);
    if (hasFocus()) {
        p.setPen(DottedPen(Qt::black));
        p.drawRect(0, 0, W - 1, H - 1);
    }
    if (FShowTextScale)
        DrawZoomText(p);
    p.setFont(NamedFont("Tahoma", 8));
    // Every full drawing starts from a 20-pixel left margin before the labels are measured.
    MargX = 20;
    p.setPen(SolidPen(Qt::black));
    // Value axes come first: they measure RTextX along with the Y label boxes before DrawXAxis
    // spaces its ticks with it.
    DrawValueAxes(p);
    DrawXAxis(p);
}

void TGraphM::DrawZoomText(QPainter &p)
{
    p.save();
    p.setFont(NamedFont("Arial", 20, true));
    const QString text = QStringLiteral("\u041C: ") + QString::number(FScaleX) + u'%';
    const QFontMetrics fm = p.fontMetrics();
    // Right-aligned 30 pixels from the widget's right edge and 10 from its top, on a patch of the
    // background colour.
    const QRect r(width() - fm.horizontalAdvance(text) - 30, 10, fm.horizontalAdvance(text), fm.height());
    p.fillRect(r, FColor);
    // White text, or clTxtScale when the background itself is white.
    p.setPen(FColor == QColor(Qt::white) ? clTxtScale : QColor(Qt::white));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

void TGraphM::MeasureLabelBoxes(QPainter &p, bool left, bool right)
{
    const QFontMetrics fm = p.fontMetrics();
    // Only axes with a valid range are measured; the X box is measured whenever either value axis
    // is.
    if (left)
        RTextY = AxisLabelBox(scMaxY, scMinY, FPrecision, fm);
    if (right)
        RTextYr = AxisLabelBox(scMaxYr, scMinYr, FPrecision, fm);
    if (left || right) {
        RTextX = AxisLabelBox(scMaxX, scMinX, FPrecision, fm);
        UpdateGeometry();
    }
}

void TGraphM::DrawValueAxes(QPainter &p)
{
    const int H = height();
    const int axisY = H - MargY;
    // A range counts only when max > min, which also rejects NaN.
    const bool leftOk = scMaxY > scMinY;
    const bool rightOk = scMaxYr > scMinYr;
    const int lenY = H - MargY - 8;
    TAxisTicks leftTicks, rightTicks;
    if (leftOk) {
        // Values per pixel; zero when the widget leaves no room below the 8-pixel top margin.
        VpDY = lenY > 0 ? (scMaxY - scMinY) / lenY : 0;
        leftTicks = ComputeAxisTicks(scMinY, scMaxY, VpDY, kValueLabelSpacing);
    }
    if (rightOk) {
        VpDYr = lenY > 0 ? (scMaxYr - scMinYr) / lenY : 0;
        rightTicks = ComputeAxisTicks(scMinYr, scMaxYr, VpDYr, kValueLabelSpacing);
    }
    MeasureLabelBoxes(p, leftOk, rightOk);

    const auto frameTopBottom = [&] {
        p.setPen(SolidPen(FColorAxis));
        LineTo(p, {MargX, axisY}, {MargX + LenX, axisY});
        LineTo(p, {MargX, axisY - LenY}, {MargX + LenX, axisY - LenY});
        p.setPen(SolidPen(Qt::black));
    };

    if (leftOk) {
        const int w = RTextY.width();
        const int h2 = RTextY.height() / 2;
        for (const TAxisTick &t : leftTicks.Ticks) {
            const int y = axisY - t.Pos;
            if (FGridY) {
                p.setPen(DottedPen(FColorGrid));
                // The grid line stops one pixel short of MargX, whose pixel belongs to the axis
                // line.
                LineTo(p, {MargX + LenX, y}, {MargX, y});
                p.setPen(SolidPen(Qt::black));
            }
            LineTo(p, {MargX, y}, {MargX - 4, y});
            // The label box ends 6 pixels left of the axis and is centred vertically on the tick.
            DrawBoxText(p, MargX - 6 - w, y - h2, MargX - 6, y + h2, Qt::AlignRight, t.Label, FColor);
        }
        frameTopBottom();
    } else {
        // With no valid left range, only a bare line is drawn at x=20, from H-20 up to but not
        // including y=2.
        LineTo(p, {20, H - 20}, {20, 2});
    }

    // Right labels stand inside the plot, against its right edge.
    if (rightOk && RightAxisShown()) {
        const int edge = MargX + LenX;
        const int w = RTextYr.width();
        const int h2 = RTextYr.height() / 2;
        for (const TAxisTick &t : rightTicks.Ticks) {
            const int y = axisY - t.Pos;
            LineTo(p, {edge, y}, {edge - 4, y});
            DrawBoxText(p, edge - 6 - w, y - h2, edge - 6, y + h2, Qt::AlignRight, t.Label, FColor);
        }
        frameTopBottom();
    }
}

void TGraphM::DrawXAxis(QPainter &p)
{
    const int H = height();
    const int axisY = H - MargY;
    // With no valid X range, only a bare baseline is drawn and no ticks.
    if (!(scMaxX > scMinX)) {
        LineTo(p, {20, H - 20}, {width() - 2, H - 20});
        return;
    }
    // Without a value axis the X labels were never measured; their spacing
    // still needs their width.
    if (RTextX.isEmpty())
        RTextX = AxisLabelBox(scMaxX, scMinX, FPrecision, p.fontMetrics());
    VpDX = LenX > 0 ? (scMaxX - scMinX) / LenX : 0;
    // A spacing of label width plus 2 keeps neighbouring X labels apart.
    const TAxisTicks ticks = ComputeAxisTicks(scMinX, scMaxX, VpDX, RTextX.width() + 2);
    const int w2 = RTextX.width() / 2;
    for (const TAxisTick &t : ticks.Ticks) {
        const int x = MargX + t.Pos;
        if (FGridX) {
            p.setPen(DottedPen(FColorGrid));
            LineTo(p, {x, axisY - LenY}, {x, axisY});
            p.setPen(SolidPen(Qt::black));
        }
        LineTo(p, {x, axisY}, {x, axisY + 4});
        DrawBoxText(p, x - w2, axisY + 8, x + w2, axisY + 8 + RTextX.height(), Qt::AlignHCenter,
                    t.Label, FColor);
    }
    p.setPen(SolidPen(FColorAxis));
    LineTo(p, {MargX, axisY}, {MargX, axisY - LenY});
    LineTo(p, {MargX + LenX, axisY}, {MargX + LenX, axisY - LenY});
    p.setPen(SolidPen(Qt::black));
}

// The rect ends at MargX + LenX - 1, leaving out the right frame column, and reaches one row below
// the X axis, so the axis row is inside.
QRect TGraphM::PlotClip() const
{
    // Curves and markers may cover the left, top and bottom frame lines, but
    // never the right one.
    return QRect(MargX, 8, LenX, height() - MargY + 2 - 8);
}

void TGraphM::DrawExtraCurves(QPainter &p)
{
    const QRect plot = PlotClip();
    if (FExtras->Count() == 0 || plot.isEmpty())
        return;
    p.save();
    p.setClipRect(plot);
    for (int i = 0; i < FExtras->Count(); ++i)
        DrawCurve(p, *FExtras->Items(i), plot, true);
    p.restore();
}

void TGraphM::DrawLegend(QPainter &p)
{
    std::vector<const TCurve *> listed;
    for (int i = 0; i < FExtras->Count(); ++i) {
        const TCurve *c = FExtras->Items(i);
        // Only visible extra curves with a caption are listed.
        if (c->Visible() && !c->Caption().isEmpty())
            listed.push_back(c);
    }
    const QRect plot = PlotClip();
    if (listed.empty() || plot.isEmpty())
        return;
    p.save();
    p.setFont(NamedFont("Tahoma", 8));
    const QFontMetrics fm = p.fontMetrics();
    constexpr int kSample = 24, kPad = 4;
    int textWidth = 0;
    for (const TCurve *c : listed)
        textWidth = std::max(textWidth, fm.horizontalAdvance(c->Caption()));
    const int rowH = fm.height();
    // Columns left to right: padding, a 24-pixel line sample, padding, the widest caption,
    // padding; one text row per listed curve.
    const QRect box(plot.left() + 6, plot.top() + 4, kPad * 3 + kSample + textWidth,
                    kPad * 2 + rowH * int(listed.size()));
    p.fillRect(box, FColor);
    p.setPen(SolidPen(FColorGrid));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    for (size_t i = 0; i < listed.size(); ++i) {
        const int top = box.top() + kPad + rowH * int(i);
        const int mid = top + rowH / 2;
        QPen pen(listed[i]->Color(), 2, Qt::DashLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(box.left() + kPad, mid, box.left() + kPad + kSample, mid);
        p.setPen(SolidPen(FColorAxis));
        p.drawText(QRect(box.left() + kPad * 2 + kSample, top, textWidth, rowH),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, listed[i]->Caption());
    }
    p.restore();
}

void TGraphM::DrawCurve(QPainter &p, const TCurve &c, const QRect &plot, bool dashed)
{
    const std::span<const TGraphPoint> points = c.PointSpan();
    // A curve that is hidden or has fewer than two points leaves FCurvesDrawn unchanged.
    if (!c.Visible() || points.size() < 2)
        return;
    const bool left = c.Axis() == axLeft;
    const double kx = KX();
    const double ky = left ? KY() : KYr();
    // A zero scale skips the curve without counting it.
    if (kx == 0 || ky == 0)
        return;
    ++FCurvesDrawn;
    // Both offsets cancel their full minimum, so a point maps as (X - scMinX) * kx. Example:
    // scMinX=10, X=12.5, kx=4 puts it 10 pixels right of MargX.
    const double offX = scMinX - FMinXValue;
    const double full = left ? FMinYValue : FMinYRValue;
    const double offY = (left ? scMinY : scMinYr) - full;
    const int axisY = height() - MargY;
    // Marks are drawn when either the graph's FDetails or the curve's own Details is set.
    TCurveStyle style = MakeCurveStyle(c.Color(), c.ThickLine(), FDetails || c.Details());
    style.Dashed = dashed;

    // FPixels is reused between curves; each non-finite point splits the curve into separately
    // drawn runs.
    ForEachFiniteRun(
        points, FPixels,
        [&](const TGraphPoint &pt) {
            return QPoint(MargX + RoundToPixel((pt.X - offX - FMinXValue) * kx),
                          axisY - RoundToPixel((pt.Y - offY - full) * ky));
        },
        [&](std::span<const QPoint> run) { DrawCurvePoints(p, run, style, plot); });
}

void TGraphM::DrawBands(QPainter &p)
{
    if (!FBandSource)
        return;
    const double kx = KX();
    const int axisY = height() - MargY;
    // The source is called once per drawing, while the graph's mutex is held.
    for (const TGraphBand &band : FBandSource()) {
        const bool left = band.Axis == axLeft;
        const double ky = left ? KY() : KYr();
        if (kx == 0 || ky == 0)
            continue;
        const double offX = scMinX - FMinXValue;
        const double full = left ? FMinYValue : FMinYRValue;
        const double offY = (left ? scMinY : scMinYr) - full;
        // Band corners stay unrounded, unlike curve points.
        auto at = [&](double x, double y) {
            return QPointF(MargX + (x - offX - FMinXValue) * kx, axisY - (y - offY - full) * ky);
        };
        QColor fill = band.Color;
        // An alpha of 70 out of 255 lets the curves below show through.
        fill.setAlpha(kBandAlpha);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // One polygon per run of finite points: the low edge forwards, the
        // high edge back.
        const auto &pts = band.Points;
        size_t first = 0;
        // Example: finite, finite, NaN, finite gives one polygon from the first two points; the
        // lone last point forms no polygon.
        while (first < pts.size()) {
            auto finite = [&](size_t i) { return std::isfinite(pts[i].Low) && std::isfinite(pts[i].High); };
            while (first < pts.size() && !finite(first))
                ++first;
            size_t end = first;
            while (end < pts.size() && finite(end))
                ++end;
            if (end - first >= 2) {
                QPolygonF poly;
                for (size_t i = first; i < end; ++i)
                    poly << at(pts[i].X, pts[i].Low);
                // The high edge is added in reverse so the polygon closes back to its start.
                for (size_t i = end; i-- > first;)
                    poly << at(pts[i].X, pts[i].High);
                p.drawPolygon(poly);
            }
            first = end;
        }
    }
    // Resets the brush so later rectangles are drawn unfilled.
    p.setBrush(Qt::NoBrush);
}

void TGraphM::DrawMarkers(QPainter &p)
{
    // Clipping is on only when the plot rect is not empty, so markers appear only when there is a
    // plot to hold them.
    if (Markers.empty() || !p.hasClipping() || KX() == 0 || KY() == 0)
        return;
    p.setFont(NamedFont("Tahoma", 8));
    const QFontMetrics fm = p.fontMetrics();
    for (size_t i = 0; i < Markers.size(); ++i) {
        const TGraphPoint &m = Markers[i];
        if (!std::isfinite(m.X) || !std::isfinite(m.Y))
            continue;
        const QPoint c = GraphPointToPoint(m);
        // A 6 x 6 green fill inside a 7 x 7 black outline around the marker's pixel.
        p.fillRect(c.x() - 3, c.y() - 3, 6, 6, QColor(0, 255, 0));
        p.setPen(SolidPen(Qt::black));
        p.setBrush(Qt::NoBrush);
        p.drawRect(c.x() - 4, c.y() - 4, 7, 7);
        if (!OnMarkerGetText)
            continue;
        QString text;
        // The handler fills text for the marker with index i; an empty text leaves the marker
        // without a label.
        OnMarkerGetText(this, static_cast<int>(i), text);
        if (text.isEmpty())
            continue;
        // The huge box means the text is neither wrapped nor limited; the result is the text's own
        // bounds, 5 pixels right of and 5 above the marker.
        const QRect r = fm.boundingRect(QRect(c.x() + 5, c.y() - 5, 100000, 100000),
                                        Qt::AlignLeft | Qt::AlignTop, text);
        p.fillRect(r, Qt::white);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
    }
}
