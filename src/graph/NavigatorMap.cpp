// SPDX-License-Identifier: GPL-3.0-or-later
#include "NavigatorMap.h"

#include "AxisTicks.h"

#include <cmath>

namespace {

double Scale(int pixels, double span)
{
    // A zero span gives inf or NaN, and a negative span or no pixels gives k <= 0; all of these
    // become 0. For example, 198 pixels over span 0 gives 0.
    const double k = pixels / span;
    return std::isfinite(k) && k > 0 ? k : 0.0;
}

} // namespace

QSize NavigatorClientSize(QSize graph)
{
    // Integer division rounds down, so an 801x601 graph gives a 200x150 client area.
    return QSize(graph.width() / 4, graph.height() / 4);
}

QSize NavigatorOuterSize(QSize client)
{
    return client + QSize(2 * kNavigatorBorder, 2 * kNavigatorBorder);
}

QPoint NavigatorTopLeft(QPoint graphOrigin, QSize graph, QSize outer)
{
    // The offsets go negative when the graph is smaller than the window.
    return graphOrigin + QPoint(graph.width() - outer.width(), graph.height() - outer.height());
}

TNavScale NavigatorScale(QSize client, const TNavRanges &r)
{
    // The full range is spread over CW-2 and CH-2 pixels. For example, a 200-wide client with X
    // 0..99 gives KX 2.
    TNavScale s{Scale(client.width() - 2, r.MaxX - r.MinX), Scale(client.height() - 2, r.MaxY - r.MinY)};
    // If either scale is 0, both are reset to 0, so Valid() fails as a whole.
    if (!s.Valid())
        s = TNavScale{};
    return s;
}

QPoint NavigatorPixel(TGraphPoint p, QSize client, const TNavRanges &r, TNavScale s)
{
    // Y is flipped, so MinY lands on row CH and MaxY on row 2. For example, with CH 150 and KY set
    // from 148 pixels, a point halfway up lands on row 76.
    return QPoint(RoundToPixel((p.X - r.MinX) * s.KX), client.height() - RoundToPixel((p.Y - r.MinY) * s.KY));
}

TNavRect NavigatorFrame(QSize client, const TNavRanges &r, TNavScale s)
{
    const QPoint topLeft = NavigatorPixel({r.scMinX, r.scMaxY}, client, r, s);
    const QPoint bottomRight = NavigatorPixel({r.scMaxX, r.scMinY}, client, r, s);
    TNavRect f{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    // The minimum size is applied by moving Right and Bottom, so a tiny frame grows right and down
    // from its top-left.
    if (f.Right - f.Left < kNavigatorMinFrame)
        f.Right = f.Left + kNavigatorMinFrame;
    if (f.Bottom - f.Top < kNavigatorMinFrame)
        f.Bottom = f.Top + kNavigatorMinFrame;
    return f;
}

TNavRect CentreFrameOn(TNavRect f, QPoint press, QSize client)
{
    const auto move = [&f](int dx, int dy) {
        f.Left += dx;
        f.Right += dx;
        f.Top += dy;
        f.Bottom += dy;
    };
    // The centre uses integer halves. For example, Left 10 and Right 30 with a press at x 50 move
    // the frame by 30, to 40..60.
    move(press.x() - (f.Left + f.Right) / 2, press.y() - (f.Top + f.Bottom) / 2);
    // The right edge is checked after the left, so a frame wider than the client ends flush right
    // and its Left goes negative.
    if (f.Left < 0)
        move(-f.Left, 0);
    if (f.Top < 0)
        move(0, -f.Top);
    if (f.Right > client.width())
        move(client.width() - f.Right, 0);
    if (f.Bottom > client.height())
        move(0, client.height() - f.Bottom);
    return f;
}

std::optional<TGraphPoint> NavigatorWindowCorner(TNavRect frame, QSize client, const TNavRanges &r,
                                                 TNavScale s)
{
    if (!s.Valid())
        return std::nullopt;
    // This inverts NavigatorPixel for the frame's top-left: x is Left/KX+MinX, and y is the
    // distance up from row CH divided by KY, plus MinY.
    const TGraphPoint corner{frame.Left / s.KX + r.MinX, (client.height() - frame.Top) / s.KY + r.MinY};
    if (!std::isfinite(corner.X) || !std::isfinite(corner.Y))
        return std::nullopt;
    return corner;
}
