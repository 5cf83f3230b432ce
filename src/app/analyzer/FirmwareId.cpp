#include "FirmwareId.h"

#include "NumberText.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace Vantrel {

namespace {
constexpr qint64 kCeilingMHz = 150;
constexpr qint64 kFloorMHz = std::numeric_limits<qint32>::min() / 1000000;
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

    qint64 mhz = kCeilingMHz;
    if (r.PartCount >= 3) {
        mhz = ParseDecimal(parts[2]).value_or(kCeilingMHz);
        r.Lite = parts.last() == QStringLiteral("lite");
    }
    // 64-bit so that a large field cannot overflow before the ceiling applies;
    // a negative one is held to what 32 bits of Hz hold, so that it cannot
    // wrap round to a frequency above the ceiling.
    r.MaxFreq = qint32(std::clamp(mhz, kFloorMHz, kCeilingMHz) * 1000000);
    return r;
}

} // namespace Vantrel
