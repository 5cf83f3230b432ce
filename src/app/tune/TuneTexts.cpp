// SPDX-License-Identifier: GPL-3.0-or-later
#include "TuneTexts.h"

#include "Conversions.h"

namespace Vantrel {

// At or above the cap the reading is only a bound, so the uncertainty is left off even when one is
// given.
QString SwrText(double swr, std::optional<double> uncertainty)
{
    if (swr >= kSWRCap)
        return QStringLiteral("> ") + QString::number(kSWRCap, 'f', 0);
    QString text = QString::number(swr, 'f', 2);
    if (uncertainty)
        text += QStringLiteral(" \u00b1 ") + QString::number(*uncertainty, 'f', 2);
    return text;
}

QString ReturnLossText(double rl)
{
    return QString::number(rl, 'f', 2) + QStringLiteral(" dB");
}

QString OhmText(double ohm, bool capped)
{
    return capped ? QString::fromUtf8(kAtCap) : QString::number(ohm, 'f', 1) + QStringLiteral(" \u03a9");
}

QString FreqText(qint32 hz)
{
    const QString khz = QString::number(qint64(hz) / 1000);
    QString grouped;
    for (qsizetype i = 0; i < khz.size(); ++i) {
        // A space goes before each digit that has a multiple of three digits from it to the end:
        // 7100000 Hz gives "7100", and at i = 1 three digits remain, so it becomes "7 100".
        if (i > 0 && (khz.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += khz[i];
    }
    // The Hz below a kHz are padded to three digits: 7100050 gives "7 100.050 kHz".
    return grouped + u'.' + QStringLiteral("%1").arg(qint64(hz) % 1000, 3, 10, QLatin1Char('0'))
           + QStringLiteral(" kHz");
}

} // namespace Vantrel
