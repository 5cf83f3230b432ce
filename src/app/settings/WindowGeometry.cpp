// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowGeometry.h"

#include "IniFile.h"
#include "NumberText.h"

#include <algorithm>

namespace Vantrel {

namespace {

const QString kSection = QStringLiteral("Window");
// Load and Save index their value arrays in this order: 2 and 3 are the size, 4 the maximized
// flag.
const char *const kKeys[] = {"left", "top", "width", "height", "maximized"};

qint64 Overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    // The area is computed in 64 bits, because the product of two large ints would overflow an
    // int; an empty intersection counts as 0.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

std::optional<TWindowGeometry> TWindowGeometry::Load(const QString &path)
{
    const TIniFile ini(path);
    qint32 values[std::size(kKeys)];
    // One missing or unparsable key drops the whole geometry, so saved and default values never
    // mix.
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const std::optional<qint32> v = ParseIntOrHex(ini.Value(kSection, QString::fromLatin1(kKeys[i])));
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    // Any nonzero maximized value reads as true.
    return TWindowGeometry{QRect(values[0], values[1], values[2], values[3]), values[4] != 0};
}

void TWindowGeometry::Save(const QString &path) const
{
    TIniFile ini(path);
    const qint32 values[] = {Normal.x(), Normal.y(), Normal.width(), Normal.height(), Maximized ? 1 : 0};
    for (size_t i = 0; i < std::size(kKeys); ++i)
        ini.SetValue(kSection, QString::fromLatin1(kKeys[i]), QString::number(values[i]));
    ini.Save();
}

QRect KeptOnScreen(const QRect &saved, const QList<QRect> &screens, const QSize &minimum)
{
    if (screens.isEmpty())
        return saved;
    // max_element keeps the first of equal maxima, so a window that overlaps no screen gets the
    // first screen.
    const QRect screen = *std::max_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
        return Overlap(saved, a) < Overlap(saved, b);
    });
    // The size is cut to the screen, then raised to the minimum. Example: saved 2000x900, screen
    // 1920x1080, minimum 400x300 gives 1920x900.
    const QSize size = saved.size().boundedTo(screen.size()).expandedTo(minimum);
    // A screen smaller than the minimum: the top left corner stays on it.
    const int x = std::max(screen.left(), std::min(saved.x(), screen.x() + screen.width() - size.width()));
    // Example: a screen at 0,0 of 1920x1080 and a window 600 high saved at y 700: min(700, 480)
    // gives 480, so its bottom edge meets the screen's.
    const int y = std::max(screen.top(), std::min(saved.y(), screen.y() + screen.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

} // namespace Vantrel
