// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TrackCsv.h"

#include <vector>

class TCurves;

namespace Vantrel {

class TTrackReadings;

// What "Save data" writes of the graph's tracks: each recorded track with a
// visible curve, named by its main curve's caption (or, with that deleted,
// its first curve's), with its visible curves.
std::vector<TCsvRecording> VisibleRecordings(TTrackReadings &readings, const TCurves &curves);

} // namespace Vantrel
