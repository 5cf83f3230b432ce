// SPDX-License-Identifier: GPL-3.0-or-later
#include "RangeCheck.h"

#include "NumberText.h"

#include <stdexcept>

namespace Vantrel {

namespace {

// Throws a message that quotes the text, for example "'abc' is not a valid integer value".
qint32 ReadInteger(const QString &text)
{
    const auto v = ParseDecimal(text);
    if (!v)
        throw std::runtime_error(("'" + text + "' is not a valid integer value").toStdString());
    return *v;
}

} // namespace

TSweepRange CheckRange(const QString &start, const QString &stop, const QString &points, qint32 maxFreq)
{
    TSweepRange r;
    // All three texts are parsed before any range test, so text that is not a number is reported
    // first, in the order start, stop, points.
    r.Start = ReadInteger(start);
    r.Stop = ReadInteger(stop);
    r.Points = ReadInteger(points);
    if (r.Start < 100000)
        throw std::runtime_error("Invalid start freq");
    // With maxFreq 0, before an analyzer is known, every stop fails here.
    if (r.Stop > maxFreq)
        throw std::runtime_error("Invalid stop freq");
    if (r.Start > r.Stop)
        throw std::runtime_error("Invalid start/stop freq");
    if (r.Points < 1)
        throw std::runtime_error("Invalid points count");
    return r;
}

} // namespace Vantrel
