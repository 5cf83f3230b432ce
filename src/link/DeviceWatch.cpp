// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeviceWatch.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace Vantrel {

namespace {

// The folder that holds path, or its nearest ancestor that exists.
QString NearestFolder(const QString &path)
{
    QString dir = QFileInfo(path).absolutePath();
    while (!QFileInfo(dir).isDir() && dir != QDir::rootPath())
        dir = QFileInfo(dir).absolutePath();
    return dir;
}

// The device file that path names, links followed; empty when none. A node
// made anew under the same name counts as another device only when it was
// seen gone in between.
QString ResolvedDevice(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

TDeviceWatch::TDeviceWatch(QObject *parent) : QObject(parent)
{
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TDeviceWatch::Check);
}

void TDeviceWatch::Watch(const QString &path)
{
    if (!FWatcher.directories().isEmpty())
        FWatcher.removePaths(FWatcher.directories());
    FPath = path;
    FTarget = path.isEmpty() ? QString() : ResolvedDevice(path);
    if (!path.isEmpty())
        WatchFolders();
}

void TDeviceWatch::WatchFolders()
{
    QStringList folders{NearestFolder(FPath)};
    const QFileInfo link(FPath);
    if (link.isSymLink())
        folders << NearestFolder(link.symLinkTarget());
    if (!FTarget.isEmpty())
        folders << NearestFolder(FTarget);
    folders.removeDuplicates();
    const QStringList watched = FWatcher.directories();
    QStringList gone;
    for (const QString &dir : watched)
        if (!folders.contains(dir))
            gone << dir;
    if (!gone.isEmpty())
        FWatcher.removePaths(gone);
    for (const QString &dir : folders)
        if (!watched.contains(dir))
            FWatcher.addPath(dir);
}

void TDeviceWatch::Check()
{
    if (FPath.isEmpty())
        return;
    const QString target = ResolvedDevice(FPath);
    const QString before = std::exchange(FTarget, target);
    // Folders come and go with the device (by-id), so the set is renewed.
    WatchFolders();
    if (target == before)
        return;
    if (target.isEmpty())
        emit Vanished();
    else
        emit Appeared();
}

} // namespace Vantrel
