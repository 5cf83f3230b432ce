// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace Vantrel {

inline constexpr const char *kAtCap = "\u2014"; // a value the conversions capped: no number

// The tune window's texts; numbers with "." whatever the locale.
// SWR with two decimals, "> 10" at the conversions' cap; with an
// uncertainty, "1.42 ± 0.02" (none at the cap).
QString SwrText(double swr, std::optional<double> uncertainty = std::nullopt);
// "-9.54 dB".
QString ReturnLossText(double rl);
// R or |X|: "48.3 Ω", or kAtCap when the R/X circles are capped.
QString OhmText(double ohm, bool capped);
// "7 100.000 kHz": thousands apart, so it reads at a glance.
QString FreqText(qint32 hz);

} // namespace Vantrel
