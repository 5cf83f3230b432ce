// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"

#include <QtGlobal>

#include <optional>

// How sure a reading is. The detector counts in whole steps: the reading and
// the open level it is compared with are each known to half a count, so the
// return loss is known to one count (Slope dB) either way. What that means
// for SWR, Gamma, R and |X| follows through the program's own conversions.
namespace Vantrel {

struct TInterval {
    double Low = 0;
    double High = 0;
};

struct TReadingInterval {
    TInterval RL;    // dB, <= 0
    TInterval Gamma;
    TInterval SWR;   // within 1 .. kSWRCap
};

// The intervals of the reading val at freq Hz. Raises "Exceed max freq limit"
// as Cvt2RL does.
TReadingInterval ReadingInterval(const TCalibrationData &cb, qint32 freq, qint32 val);

struct TRXInterval {
    TInterval R; // ohm
    TInterval X; // ohm, of |X|
};

// R and |X| of every pair of return losses within rl0 (plain reading) and
// rl1 (with the series resistor), through CalcRX. Absent when the caps decide
// anywhere in that box: the plain SWR at kSWRCap, either circle SWR at
// kCircleSWRCap, R clipped to 0 (or circles without an intersection at all):
// the figures then say nothing about the load.
std::optional<TRXInterval> RXInterval(TInterval rl0, TInterval rl1);

// Both of the above for one point's readings: val0 plain, val1 with the
// series resistor.
std::optional<TRXInterval> RXInterval(const TCalibrationData &cb, qint32 freq, qint32 val0, qint32 val1);

} // namespace Vantrel
