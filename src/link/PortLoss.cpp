#include "PortLoss.h"

#include "DeviceWatch.h"
#include "SerialLink.h"

#include <QCoreApplication>

namespace Vantrel {

namespace {

TDeviceWatch &Watch()
{
    // Owned by the application, so that it goes before Qt does.
    static TDeviceWatch *watch = [] {
        auto *w = new TDeviceWatch(QCoreApplication::instance());
        QObject::connect(w, &TDeviceWatch::Vanished, w, &LosePort);
        return w;
    }();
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
