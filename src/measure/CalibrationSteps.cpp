// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrationSteps.h"

#include "AnalyzerCommands.h"
#include "Conversions.h"
#include "ExchangeGuard.h"
#include "FloatChecks.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Vantrel {

namespace {

// Throws a std::runtime_error carrying the message, so the progress scope of the step under way
// closes as the error leaves. Being noreturn lets callers skip a return after it.
[[noreturn]] void Fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

void MeasureOpenLevels(TCalibrationData &cb, qint32 maxFreq, TProgressView &progress)
{
    // The scope's destructor closes the progress window also when CmdSweep throws. Bands stored
    // before the failure stay in cb.
    TProgressScope scope(progress, QString::fromLatin1(kCalibrationTitle));
    TExchange exchange;
    CmdSetFreq(kCalibrationFreq);
    // The record holds 150 bands: a larger count would store past its end.
    const qint32 count = std::min<qint32>(maxFreq / 1000000, kCalibrationBands);
    CmdSweep(kCalibrationFreq, count, [&](qint32 index, qint32 value) {
        // Each value is stored as it arrives, and index 0 is 1 MHz, hence index + 1 in the
        // caption.
        cb.ZeroLevel[size_t(index)] = value;
        scope.SetText(QStringLiteral("Measured at %1 MHz").arg(index + 1));
    });
}

void MeasureSlope(TCalibrationData &cb)
{
    TExchange exchange;
    CmdSetFreq(kCalibrationFreq);
    std::vector<qint32> values;
    CmdSweep(0, 1, values);
    // FreqToIndex(1,000,000) is 1, so this reads element 0: the 1 MHz open level from step 1.
    cb.Slope = SlopeFromLevels(cb.ZeroLevel[size_t(FreqToIndex(kCalibrationFreq) - 1)], values[0]);
}

double SlopeFromLevels(qint32 openLevel, qint32 load100Reading)
{
    // The difference is taken in 64 bits, so no pair of qint32 readings can overflow it.
    const qint64 d = qint64(openLevel) - load100Reading;
    if (d < 0)
        Fail(QStringLiteral("The 100 ohm reading (%1) is above the open-load level (%2): "
                            "the load or the step 1 data is wrong")
                 .arg(load100Reading)
                 .arg(openLevel));
    // Example: open 500 and reading 400 give d = 100 and 0.09542 dB per count. When d is 0,
    // CheckedDivide raises the division-by-zero error.
    return CheckedDivide(kLoad100ReturnLoss, double(d));
}

qint32 XtalFreqFromText(const QString &text)
{
    qint32 value = 0;
    if (!ParseReading(text, value))
        Fail(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // Both ends are allowed: 10,000,000 and 50,000,000 pass.
    if (value < kMinXtalFreq || value > kMaxXtalFreq)
        Fail(QString::fromLatin1(kInvalidFrequency));
    return value;
}

} // namespace Vantrel
