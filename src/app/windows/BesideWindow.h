// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Vantrel {

// Where a tool window of size `tool` opens so that it hides nothing of
// `window` (its frame, in desktop coordinates): right of it, else left of
// it, level with the top of `keepClear`, on `screen` (its available area).
// When neither side has room, over the window just below `keepClear` (the
// part of the window that boxes open over, such as the " SWR <= 2 " box),
// its right edge on keepClear's, pulled onto the screen.
QPoint BesideWindow(const QRect &window, const QSize &tool, const QRect &screen, const QRect &keepClear);

} // namespace Vantrel
