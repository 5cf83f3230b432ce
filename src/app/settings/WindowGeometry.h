// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace Vantrel {

// The main window's place on the desktop, kept in the section "Window" of the
// program's INI file, apart from the section "Settings".
struct TWindowGeometry
{
    QRect Normal;           // the client area when neither maximized nor minimized
    bool Maximized = false;

    // None when the file or the section is missing, a key is missing or not
    // an integer, or the size is not positive.
    static std::optional<TWindowGeometry> Load(const QString &path);
    // Writes the section's keys, keeping every other line of the file;
    // throws "Unable to write to <path>. <reason>".
    void Save(const QString &path) const;
};

// Where a window saved at `saved` goes on the desktop of today: onto the
// screen (its available area) that it overlaps most, or the first screen
// when it overlaps none (a screen since unplugged), at least `minimum` and
// at most that screen in size, and moved wholly onto it.
QRect KeptOnScreen(const QRect &saved, const QList<QRect> &screens, const QSize &minimum);

} // namespace Vantrel
