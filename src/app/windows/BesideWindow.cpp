// SPDX-License-Identifier: GPL-3.0-or-later
#include "BesideWindow.h"

#include <algorithm>

namespace Vantrel {

namespace {

// Room for the tool window's frame, which is not known before it shows.
constexpr int kGap = 8;

// v moved into [low, high]; low wins when the range is empty.
int Within(int v, int low, int high)
{
    return std::max(low, std::min(v, high));
}

} // namespace

QPoint BesideWindow(const QRect &window, const QSize &tool, const QRect &screen, const QRect &keepClear)
{
    const int lastX = screen.x() + screen.width() - tool.width();
    const int lastY = screen.y() + screen.height() - tool.height();
    const int top = Within(keepClear.top(), screen.top(), lastY);
    const int right = window.x() + window.width() + kGap;
    if (right <= lastX)
        return {right, top};
    const int left = window.x() - kGap - tool.width();
    if (left >= screen.left())
        return {left, top};
    return {Within(keepClear.x() + keepClear.width() - tool.width(), screen.left(), lastX),
            Within(keepClear.y() + keepClear.height() + kGap, screen.top(), lastY)};
}

} // namespace Vantrel
