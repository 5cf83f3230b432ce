// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimLoadText.h"

#include <QStringList>

#include <cmath>

std::optional<TSimLoad> ParseSimLoad(const QString &text)
{
    // Matching ignores case and surrounding spaces, so " Open " is the open load. The named loads
    // are checked first, so "50" alone is Ohm50, never a fixed load.
    const QString t = text.trimmed().toLower();
    if (t == "open") return TSimLoad{TSimLoadKind::Open};
    if (t == "short") return TSimLoad{TSimLoadKind::Short};
    if (t == "50") return TSimLoad{TSimLoadKind::Ohm50};
    if (t == "100") return TSimLoad{TSimLoadKind::Ohm100};
    if (t == "dipole") return TSimLoad{TSimLoadKind::Dipole};
    const QStringList parts = t.split(',');
    if (parts.size() != 2)
        return std::nullopt;
    bool okR = false, okX = false;
    const double r = parts[0].toDouble(&okR);
    const double x = parts[1].toDouble(&okX);
    // A passive load has no negative resistance.
    if (!okR || !okX || !std::isfinite(r) || !std::isfinite(x) || r < 0)
        return std::nullopt;
    // X may have either sign and R may be 0: "75,-20" gives R 75 ohm with X -20 ohm, and "0,0"
    // behaves like a short.
    return TSimLoad{TSimLoadKind::Fixed, r, x};
}
