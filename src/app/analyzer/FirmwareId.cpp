// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirmwareId.h"

#include "NumberText.h"

#include <QStringList>
#include <algorithm>

namespace Vantrel {

namespace {
constexpr qint64 kCeilingHz = 150000000;
constexpr qint64 kMHz = 1000000;
}

TFirmwareId ParseFirmwareId(const QString &line)
{
    TFirmwareId r;
    r.Id = line.startsWith(QStringLiteral("SWR ")) ? line.mid(4) : line;

    // Empty fields between dots count; an empty text after the last dot does not.
    QStringList parts = r.Id.split(u'.');
    if (parts.last().isEmpty())
        parts.removeLast();
    r.PartCount = int(parts.size());

    qint64 hz = kCeilingHz;
    if (r.PartCount >= 3) {
        // A 32-bit field times a million cannot overflow 64 bits; the
        // ceiling comes after the product, so nothing wraps round.
        if (const std::optional<qint32> mhz = ParseDecimal(parts[2]))
            hz = std::min(*mhz * kMHz, kCeilingHz);
        // Below 1 MHz (zero, negative) the field means nothing usable.
        if (hz < kMHz)
            hz = kCeilingHz;
        r.Lite = parts.last() == QStringLiteral("lite");
    }
    r.MaxFreq = qint32(hz);
    return r;
}

} // namespace Vantrel
