// SPDX-License-Identifier: GPL-3.0-or-later
#include "TonePitch.h"

#include <cmath>

namespace Vantrel {

double TonePitch(double swr)
{
    if (!(swr > 1)) // NaN too
        return kTonePitchBest;
    if (swr >= kTonePitchWorstSWR)
        return kTonePitchWorst;
    const double t = (swr - 1) / (kTonePitchWorstSWR - 1);
    // Each SWR unit halves the pitch: SWR 2 gives t = 0.5, and 1200 × 0.25^0.5 = 600 Hz.
    return kTonePitchBest * std::pow(kTonePitchWorst / kTonePitchBest, t);
}

} // namespace Vantrel
