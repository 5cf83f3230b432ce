// SPDX-License-Identifier: GPL-3.0-or-later
#include "TuneUncertainty.h"

#include "Conversions.h"
#include "ReadingInterval.h"

#include <cmath>

namespace Vantrel {

std::optional<double> TuneSwrUncertainty(const TCalibrationData &cb, const TTuneReading &r)
{
    // An empty burst has no mean count to take an interval at.
    if (r.Count <= 0)
        return std::nullopt;
    // The mean is rounded to the nearest whole count, since ReadingInterval takes a whole detector
    // count.
    const TInterval swr = ReadingInterval(cb, r.Freq, qint32(std::lround(r.MeanCount))).SWR;
    if (swr.High >= kSWRCap)
        return std::nullopt;
    return (swr.High - swr.Low) / 2;
}

} // namespace Vantrel
