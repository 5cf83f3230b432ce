// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace Vantrel {

// Watches one device path (a node such as "/dev/ttyUSB0", or a symbolic link
// such as a "/dev/serial/by-id/..." name) for the device behind it going and
// coming back. No polling: the folders on the way are watched with inotify
// (QFileSystemWatcher), the nearest existing one when the folder itself is
// gone (udev removes /dev/serial/by-id with the last USB serial adapter), and
// for a link also the folder of its target. Lives on the UI thread.
class TDeviceWatch : public QObject
{
    Q_OBJECT
public:
    explicit TDeviceWatch(QObject *parent = nullptr);

    // Starts watching path; what it names now counts as known, so only a
    // later change is reported. An empty path stops the watch.
    void Watch(const QString &path);
    const QString &Path() const { return FPath; }
    // The device file path names now (links followed), empty when none.
    const QString &Target() const { return FTarget; }

signals:
    // Path names a device again, or names another one now (a link pointed to
    // a new device, a node made anew after it had gone).
    void Appeared();
    // Path names nothing any more.
    void Vanished();

private:
    void Check();
    void WatchFolders();

    QFileSystemWatcher FWatcher;
    QString FPath;
    QString FTarget;
};

} // namespace Vantrel
