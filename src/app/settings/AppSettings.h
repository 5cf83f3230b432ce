// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"

#include <QString>

namespace Vantrel {

// The entries of the track-limit menu.
inline constexpr int kTrackLimits[] = {1, 2, 3, 4, 6, 8, 10, 15, 20, 25, 30};

// The main window's persistent settings, kept in the section "Settings" of
// the program's INI file.
struct TAppSettings
{
    qint32 range_start = 1000000;
    qint32 range_stop = 30000000;
    qint32 range_points = 100;
    qint32 track_limit = 4;
    QString port;
    TDispMode disp_mode = TDispMode::SWR; // the file stores its number
    bool R_vis = false;
    bool X_vis = false;

    // Missing file, section or key, and values that are not integers, give
    // the defaults. A display mode outside 0..2 or fewer than one interval
    // would break the mode tables and the sweep step, so those fall back to
    // the defaults too. A track limit is held to 1..the menu's largest entry
    // (a hand-edited 2147483647 would overflow the worker's curve counts).
    static TAppSettings Load(const QString &path);

    // Writes the eight keys in their fixed order, keeping every other line
    // of the file; throws "Unable to write to <path>. <reason>" and leaves
    // the file as it was.
    void Save(const QString &path) const;
};

} // namespace Vantrel
