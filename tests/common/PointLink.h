// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A symbolic link standing for a USB adapter's stable /dev/serial/by-id name.

#include <QFile>
#include <QString>

#include <cstdio>

// Points the link at target in one step, as udev does (a new link renamed
// over the old one).
inline bool PointLink(const QString &link, const QString &target)
{
    const QString fresh = link + QStringLiteral(".new");
    QFile::remove(fresh);
    return QFile::link(target, fresh) && std::rename(QFile::encodeName(fresh), QFile::encodeName(link)) == 0;
}
