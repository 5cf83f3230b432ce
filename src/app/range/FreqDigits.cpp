// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreqDigits.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::FreqDigits {

namespace {

// Takes a 64-bit value so that a sum past the 32-bit range can still be clamped rather than
// wrapping.
qint32 ToPanelRange(qint64 v)
{
    return qint32(std::clamp<qint64>(v, 0, kPanelMax));
}

} // namespace

qint32 FromEditText(const QString &text)
{
    // Text that does not parse opens the panel at 0; negative text also becomes 0, and text above
    // 999999999 becomes kPanelMax.
    return ToPanelRange(ParseDecimal(text).value_or(0));
}

QString PanelText(qint32 v)
{
    v = ToPanelRange(v);
    // 7050000 gives "007.050.000".
    return QString::asprintf("%.3d.%.3d.%.3d", v / 1000000, v / 1000 % 1000, v % 1000);
}

qint32 PlaceValue(int col)
{
    // The zeros at columns 3 and 7 are the two points, so a turn or a click there changes nothing.
    static constexpr qint32 kPlaces[kPanelLength] = {100000000, 10000000, 1000000, 0, 100000, 10000,
                                                     1000,      0,        100,     10, 1};
    return col >= 0 && col < kPanelLength ? kPlaces[col] : 0;
}

int ColumnAt(double x, double charWidth)
{
    // The negated test also turns away a NaN width; any x at or past the text's end gives
    // kPanelLength, whose place value is 0.
    if (!(charWidth > 0) || x < 0)
        return -1;
    const double col = std::floor(x / charWidth);
    return col < kPanelLength ? int(col) : kPanelLength;
}

std::optional<qint32> Wheel(qint32 v, int col, int delta, qint32 maxFreq)
{
    const qint32 step = PlaceValue(col);
    if (step == 0 || delta == 0)
        return std::nullopt;
    // Widened to 64 bits so that v + step cannot overflow near kPanelMax; v 7050000 over column 4
    // with maxFreq 30000000 turns up to 7150000, and v 150000 turned down there goes to 50000 and
    // is raised to 100000.
    qint64 w = v;
    if (delta > 0)
        w = std::min<qint64>(w + step, maxFreq);
    else
        w = std::max<qint64>(w - step, kMinFreq);
    return ToPanelRange(w);
}

std::optional<qint32> ZeroRight(qint32 v, int col)
{
    const qint32 step = PlaceValue(col);
    if (step == 0)
        return std::nullopt;
    // v 7054321 at column 6 becomes 7054000; at column 1 it becomes 0 and is then raised to
    // kMinFreq.
    return std::max(v / step * step, kMinFreq);
}

} // namespace Vantrel::FreqDigits
