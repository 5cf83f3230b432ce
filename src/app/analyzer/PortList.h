// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

namespace Vantrel {

// A serial port as the system describes it.
struct TPortEntry {
    QString Device;      // what the port is opened by: "/dev/ttyUSB0"
    QString Description; // "FT232R USB UART"; may be empty
    bool Usb = false;    // a USB serial adapter (the analyzer's usual way in)
};

// USB serial devices first, then the others, each by device ignoring case.
std::vector<TPortEntry> SortedPorts(std::vector<TPortEntry> ports);

// The list's text: "/dev/ttyUSB0 — FT232R USB UART", or the device alone
// when there is no description.
QString PortEntryText(const TPortEntry &port);

// Where udev keeps the stable names of USB serial adapters: links named
// after the adapter's maker, model and serial number, which a replug that
// turns ttyUSB0 into ttyUSB1 does not change.
inline const QString kSerialByIdDir = QStringLiteral("/dev/serial/by-id");

// The ports, each whose device a link in byIdDir leads to under that link's
// path instead; the others as they are.
std::vector<TPortEntry> WithStableNames(std::vector<TPortEntry> ports, const QString &byIdDir);

// The serial ports present now, USB adapters under their stable names,
// sorted.
std::vector<TPortEntry> SystemPorts();

} // namespace Vantrel
