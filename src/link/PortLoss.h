// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSerialPort>
#include <QString>

namespace Vantrel {

// Notices that the open port's device has gone and then closes the port at
// once, telling PortMonitor() (ConnectionLost): the port reports it (a
// resource error, or a read error, which repeats for as long as the port
// stays open), or the device file it was opened by vanishes (an unplugged
// USB adapter, a hung-up pseudo-terminal). UI thread only.

// Whether the port's error means that the device is gone.
bool MeansDeviceGone(QSerialPort::SerialPortError error);
// Watches the device file behind path while the port is open; an empty path
// ends the watch. Called by OpenPort and ClosePort.
void WatchPortDevice(const QString &path);
// Closes the port, if open, and reports the loss once.
void LosePort();

} // namespace Vantrel
