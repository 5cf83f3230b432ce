// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "TuneThread.h"

#include <optional>

namespace Vantrel {

// The "± u" beside the tune window's SWR: half the SWR interval of one count
// of the detector either way (ReadingInterval) at the burst's mean count,
// rounded to a whole count. Averaging a burst steadies the reading, but the
// open level it is compared with is a whole count too, so the resolution of
// one count stays. Absent for an empty burst and where the interval reaches
// the SWR cap (the digits then read "> 10" or sit next to it).
std::optional<double> TuneSwrUncertainty(const TCalibrationData &cb, const TTuneReading &r);

} // namespace Vantrel
