// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrackInfo.h"

namespace Vantrel {

class TTrackReadings;

// What "Info" shows about the newest track, with the intervals and the
// bandwidths its raw readings give when it has them.
std::optional<TTrackInfo> NewestTrackInfo(TGraphM &graph, TDispMode mode, const TTrackLayout &layout,
                                          TTrackReadings &readings);

} // namespace Vantrel
