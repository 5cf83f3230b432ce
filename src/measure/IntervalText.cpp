// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntervalText.h"

#include <QLocale>

#include <cmath>

namespace Vantrel {

QString GroupedHz(double hz)
{
    const double whole = std::round(hz);
    if (!std::isfinite(whole))
        return QString::number(whole);
    // Latin digits of any size; the locale gives only the separator.
    const QString digits = QString::number(std::fabs(whole), 'f', 0);
    const QString sep = QLocale().groupSeparator();
    QString text = whole < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += sep;
        text += digits[i];
    }
    return text;
}

namespace {

// Two decimals, rounded down or up. The tolerance keeps a value such as 1.2,
// stored a hair below, from dropping to 1.19.
QString TwoDecimals(double v, bool up)
{
    const double scaled = v * 100;
    const double r = up ? std::ceil(scaled - 1e-9) : std::floor(scaled + 1e-9);
    return QString::number(r / 100, 'f', 2);
}

} // namespace

QString MinSWRLine(double freq, double swr, TInterval swrInterval)
{
    return QStringLiteral("Min SWR %1 (%2\u2013%3) at %4Hz")
        .arg(QString::number(swr, 'f', 2), TwoDecimals(swrInterval.Low, false), TwoDecimals(swrInterval.High, true),
             GroupedHz(freq));
}

QString BandwidthLine(double level, const std::optional<TBandwidth> &band)
{
    const QString head = QStringLiteral("SWR %1: ").arg(QString::number(level));
    if (!band)
        return head + QStringLiteral("not reached");
    // The width is that of the rounded edges, so that the line adds up.
    const qint64 width = std::llround(band->High.Freq) - std::llround(band->Low.Freq);
    QString text = head + GroupedHz(band->Low.Freq) + QStringLiteral(" \u2013 ") + GroupedHz(band->High.Freq) +
                   QStringLiteral("Hz, ");
    const bool outside = band->Low.Outside || band->High.Outside;
    text += (outside ? QStringLiteral("over ") : QString()) + GroupedHz(double(width)) + QStringLiteral("Hz wide");
    if (band->Low.Outside && band->High.Outside)
        text += QStringLiteral(" (both edges outside the sweep)");
    else if (band->Low.Outside)
        text += QStringLiteral(" (lower edge below the sweep)");
    else if (band->High.Outside)
        text += QStringLiteral(" (upper edge above the sweep)");
    return text;
}

} // namespace Vantrel
