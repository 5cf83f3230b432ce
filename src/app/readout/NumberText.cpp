// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include "AnalyzerCommands.h"

#include <QLocale>
#include <algorithm>

namespace Vantrel {

std::optional<qint32> ParseDecimal(const QString &text)
{
    // The reading rule itself is applied by ParseReading, and v is returned only when that call
    // reports success, so the starting zero is never passed on as a value.
    qint32 v = 0;
    if (!ParseReading(text, v))
        return std::nullopt;
    return v;
}

bool IsHexDigit(QChar c)
{
    // Not isxdigit: its table lookup is undefined beyond 8-bit values.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

std::optional<qint32> ParseIntOrHex(const QString &text)
{
    const QString t = text.trimmed();
    // Only the trimmed text is tested for the prefix, so "  0x1F" counts as hexadecimal, while
    // anything else goes to the decimal rule with the untrimmed text.
    if (!t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        return ParseDecimal(text);
    const QStringView digits = QStringView(t).mid(2);
    // Every digit is checked first, which rejects a bare "0x" and what toInt would otherwise
    // accept, such as "0x-1" or "0x +1".
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return std::nullopt;
    bool ok = false;
    // toInt still fails on overflow: "0x80000000" is above qint32's maximum, so the result is no
    // value rather than a negative number.
    const qint32 v = digits.toInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace Vantrel
