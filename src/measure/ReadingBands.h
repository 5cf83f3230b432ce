// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "DisplayValue.h"
#include "ReadingInterval.h"
#include "Recompute.h"

#include <optional>
#include <span>
#include <vector>

// The band of values each recorded reading allows, for drawing around a
// track's curves.
namespace Vantrel {

struct TPointBand {
    qint32 Freq = 0;
    TInterval Main;                // the display mode's quantity, Low <= High
    std::optional<TRXInterval> RX; // absent without a series reading or out of range
};

// The band of one recorded point. Raises "Exceed max freq limit" as Cvt2RL
// does.
TPointBand PointBand(const TCalibrationData &cb, const TRawPoint &point, TDispMode mode);

// The bands of a track's points, computed again only for the points that
// changed since the last call: a growing sweep costs one point per call.
class TPointBandCache
{
public:
    const std::vector<TPointBand> &Update(const TCalibrationData &cb, std::span<const TRawPoint> points,
                                          TDispMode mode);

private:
    TCalibrationData FCb;
    TDispMode FMode = TDispMode::SWR;
    std::vector<TRawPoint> FPoints;
    std::vector<TPointBand> FBands;
};

} // namespace Vantrel
