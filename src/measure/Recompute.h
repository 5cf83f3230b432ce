// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "Conversions.h"
#include "DisplayValue.h"

#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

namespace Vantrel {

// One recorded reading: the plain pass's raw count and, when the sweep had a
// series-resistor pass that reached this point, that pass's raw count.
struct TRawPoint {
    qint32 Freq = 0; // Hz
    qint32 Raw = 0;
    std::optional<qint32> RawSeries;
};

// A recorded point as a display mode shows it.
struct TRecomputedPoint {
    qint32 Freq = 0;
    double Main = 0;          // SWR, Gamma or return loss in dB, as mode says
    std::optional<TRX> RX;    // present where the point has a series reading
};

// The values a sweep showed, or would have shown in another display mode,
// computed again from its raw counts with the calibration it was taken with,
// through the same conversions as a live sweep. Errors of the conversions
// (a point at 151 MHz or above, coinciding circles) propagate.
std::vector<TRecomputedPoint> RecomputeSweep(const TCalibrationData &cb, std::span<const TRawPoint> points,
                                             TDispMode mode);

} // namespace Vantrel
