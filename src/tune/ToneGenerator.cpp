// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vantrel {

TToneGenerator::TToneGenerator(int sampleRate) : FRate(sampleRate) {}

void TToneGenerator::SetPitch(double hz)
{
    // Below the Nyquist limit; NaN or a negative pitch counts as 0 Hz.
    FPitch = std::clamp(std::isnan(hz) ? 0.0 : hz, 0.0, FRate / 2.0);
}

void TToneGenerator::SetVolume(double volume)
{
    // A NaN volume becomes 0 before clamping, because std::clamp would pass NaN through; 1.5 gives
    // 1 and -0.2 gives 0.
    FVolume = std::clamp(std::isnan(volume) ? 0.0 : volume, 0.0, 1.0);
}

void TToneGenerator::Generate(qint16 *out, qsizetype count)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    const double step = twoPi * FPitch / FRate;
    // Pitch, volume and on/off are read once per block, so a change made from another thread
    // during Generate is heard from the next block.
    const double target = FOn ? double(FVolume) : 0.0;
    // At 48000 Hz a 5 ms ramp is 240 samples, so the gain moves 1/240 per sample and a full 0-to-1
    // glide takes 5 ms.
    const double glide = 1.0 / (kToneRampMs / 1000.0 * FRate); // full scale per ramp
    for (qsizetype i = 0; i < count; ++i) {
        if (FGain < target)
            FGain = std::min(target, FGain + glide);
        else if (FGain > target)
            FGain = std::max(target, FGain - glide);
        out[i] = qint16(std::lround(kFullScale * FGain * std::sin(FPhase)));
        FPhase += step;
        // The pitch is at most half the rate, so step is at most pi and one subtraction keeps the
        // phase below 2 pi.
        if (FPhase >= twoPi)
            FPhase -= twoPi;
    }
}

} // namespace Vantrel
