// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortList.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include <algorithm>

namespace Vantrel {

// Entries compare first by Usb, so every USB port comes before every other port. Within each group
// they sort by device path ignoring case. stable_sort keeps the given order for paths that differ
// only in case. Example: ttyS0, ttyUSB1, ttyACM0 (the last two USB) gives ttyACM0, ttyUSB1, ttyS0.
std::vector<TPortEntry> SortedPorts(std::vector<TPortEntry> ports)
{
    std::stable_sort(ports.begin(), ports.end(), [](const TPortEntry &a, const TPortEntry &b) {
        if (a.Usb != b.Usb)
            return a.Usb;
        return a.Device.compare(b.Device, Qt::CaseInsensitive) < 0;
    });
    return ports;
}

QString PortEntryText(const TPortEntry &port)
{
    return port.Description.isEmpty() ? port.Device : port.Device + QStringLiteral(" \u2014 ") + port.Description;
}

std::vector<TPortEntry> WithStableNames(std::vector<TPortEntry> ports, const QString &byIdDir)
{
    QHash<QString, QString> stable;  // device file -> its link
    const QDir dir(byIdDir);
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // This resolves the link to the device it leads to. It is empty for a link whose target is
        // gone, and such a link is skipped.
        const QString device = link.canonicalFilePath();
        if (link.isSymLink() && !device.isEmpty() && !stable.contains(device))
            stable.insert(device, link.absoluteFilePath());
    }
    for (TPortEntry &port : ports) {
        // The port's path is resolved the same way, so a port named through a link still matches.
        // A missing device resolves to empty, which no key equals.
        const auto it = stable.constFind(QFileInfo(port.Device).canonicalFilePath());
        if (it != stable.constEnd())
            port.Device = *it;
    }
    return ports;
}

std::vector<TPortEntry> SystemPorts()
{
    std::vector<TPortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString name = info.portName();
        // A port counts as USB when the system reports a vendor id or when its name has the
        // kernel's USB serial prefix.
        const bool usb = info.hasVendorIdentifier() || name.startsWith(QStringLiteral("ttyUSB")) ||
                         name.startsWith(QStringLiteral("ttyACM"));
        ports.push_back({info.systemLocation(), info.description().trimmed(), usb});
    }
    // Names are replaced before sorting, so USB adapters sort by their by-id path.
    return SortedPorts(WithStableNames(std::move(ports), kSerialByIdDir));
}

} // namespace Vantrel
