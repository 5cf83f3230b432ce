// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwrBar.h"

#include "SwrHistory.h"

#include <QPainter>

namespace Vantrel {

// Maps an SWR to green below 1.5, amber below 2 and red otherwise; NaN fails both comparisons, so
// it is red. TSwrBar stores the value, and its paint event fills the share SwrScaleFraction gives
// in that colour and marks 1.5, 2 and 2.5.
QColor SwrColor(double swr)
{
    if (swr < 1.5)
        return QColor(0, 170, 0);
    if (swr < 2)
        return QColor(230, 160, 0);
    return QColor(210, 0, 0);
}

TSwrBar::TSwrBar(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TSwrBar::SetSwr(double swr)
{
    FSwr = swr;
    update();
}

void TSwrBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect().adjusted(1, 1, -1, -1);
    p.fillRect(r, palette().base());
    // The width is truncated to whole pixels: SWR 2 on a 300 px bar fills 150 px. NaN fills the
    // whole bar.
    p.fillRect(QRect(r.left(), r.top(), int(r.width() * SwrScaleFraction(FSwr)), r.height()), SwrColor(FSwr));
    // Ticks at SWR 1.5, 2 and 2.5.
    p.setPen(palette().text().color());
    for (double s = 1.5; s < kSwrScaleTop; s += 0.5) {
        // Each tick spans the bottom third of the bar.
        const int x = r.left() + int(r.width() * SwrScaleFraction(s));
        p.drawLine(x, r.bottom() - r.height() / 3, x, r.bottom());
    }
    p.drawRect(r);
}

} // namespace Vantrel
