// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortLoss.h"

#include "DeviceWatch.h"
#include "SerialLink.h"

#include <QCoreApplication>
#include <QPointer>

namespace Vantrel {

namespace {

TDeviceWatch &Watch()
{
    // Owned by the application, so that it goes before Qt does (and is made
    // anew should another application object follow).
    static QPointer<TDeviceWatch> watch;
    if (!watch) {
        watch = new TDeviceWatch(QCoreApplication::instance());
        QObject::connect(watch, &TDeviceWatch::Vanished, watch, &LosePort);
    }
    return *watch;
}

} // namespace

bool MeansDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
}

void WatchPortDevice(const QString &path)
{
    if (!path.isEmpty() || QCoreApplication::instance())
        Watch().Watch(path);
}

void LosePort()
{
    if (!IsPortOpen())
        return;
    ClosePort();
    emit PortMonitor().ConnectionLost();
}

} // namespace Vantrel
