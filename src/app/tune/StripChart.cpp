// SPDX-License-Identifier: GPL-3.0-or-later
#include "StripChart.h"

#include "SwrBar.h"

#include <QPainter>
#include <QPainterPath>

namespace Vantrel {

// Draws the SWR history as a line over the last kSwrHistoryMs, with FNow at the right edge. x
// comes from how far each reading's time lies before FNow, and y from SwrScaleFraction. The chart
// only holds a reference to the history, which must outlive it; the owner adds a reading first and
// then calls SetNow, which schedules a repaint.
TStripChart::TStripChart(const TSwrHistory &history, QWidget *parent) : QWidget(parent), FHistory(history)
{
    setMinimumHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TStripChart::SetNow(qint64 ms)
{
    FNow = ms;
    update();
}

void TStripChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel, so the frame drawn last lies fully inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.fillRect(r, palette().base());
    auto y = [&](double swr) { return r.bottom() - r.height() * SwrScaleFraction(swr); };
    // Grid: SWR 1.5, 2, 2.5 across (labelled), every 10 s down.
    for (double s = 1.5; s < kSwrScaleTop; s += 0.5) {
        // s takes 1.5, 2 and 2.5; steps of 0.5 are exact in double, so the loop stops before 3.
        p.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
        p.drawLine(QPointF(r.left(), y(s)), QPointF(r.right(), y(s)));
        p.setPen(palette().text().color());
        p.drawText(QPointF(r.left() + 4, y(s) - 3), QString::number(s));
    }
    p.setPen(QPen(palette().mid().color(), 1, Qt::DotLine));
    // Lines at 10 s up to 50 s back, five in all.
    for (qint64 t = 10000; t < kSwrHistoryMs; t += 10000) {
        // At t = 10000 the line lies one sixth of the width to the left of the right edge.
        const double x = r.right() - r.width() * double(t) / kSwrHistoryMs;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    QPainterPath line;
    bool first = true;
    for (const TSwrHistory::TPoint &pt : FHistory.Points()) {
        // A reading 30 s older than FNow lands in the middle; one with the same time as FNow lands
        // on the right edge.
        const QPointF at(r.right() - r.width() * double(FNow - pt.Ms) / kSwrHistoryMs, y(pt.Swr));
        if (first)
            line.moveTo(at);
        else
            line.lineTo(at);
        first = false;
    }
    // The whole line takes the colour of the newest reading. An empty history gives SWR 1, which
    // is green, and an empty path, which draws nothing.
    const double newest = FHistory.Points().empty() ? 1 : FHistory.Points().back().Swr;
    p.setPen(QPen(SwrColor(newest), 3));
    p.drawPath(line);
    p.setPen(palette().text().color());
    p.drawRect(r);
}

} // namespace Vantrel
