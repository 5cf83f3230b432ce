// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Vantrel {

inline constexpr double kTonePitchBest = 1200;  // Hz at SWR 1.0
inline constexpr double kTonePitchWorst = 300;  // Hz at SWR 3 and above
inline constexpr double kTonePitchWorstSWR = 3;

// The tone's pitch for an SWR: higher for a better match, falling smoothly
// from kTonePitchBest at SWR 1 to kTonePitchWorst at SWR 3 and staying there
// above. The fall is even in musical terms (one octave per SWR unit), so an
// equal change of SWR sounds like an equal step everywhere on the way.
// Below 1 (and NaN) counts as 1.
double TonePitch(double swr);

} // namespace Vantrel
