// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"
#include "TrackLayout.h"

class TCurves;
class TGraphM;

namespace Vantrel {

// What the commands do to the graph's tracks (see TTrackLayout for where a
// track's curves lie).

// Appends a new track: the main curve captioned with the mode's symbol and
// the track number, then the R and X curves on the right axis, each in its
// new-track colour.
void AddTrack(TCurves &curves, TDispMode dispMode, bool rVis, bool xVis);

// Removes every curve and resets the value ranges (left 1..2, right 0..50)
// and the zoom; the X range and the markers stay.
void ClearTracks(TGraphM &graph);

// Deletes curves from the front until only the newest keepCurves are left.
void KeepNewestCurves(TCurves &curves, int keepCurves);

// Keep last: deletes curves from the front until only the newest track is left.
void KeepLastTrack(TCurves &curves, const TTrackLayout &layout);

// Readies "Run", which sweeps into the newest track again: on an empty graph
// a first track is added; with one track only the graph is cleared (see
// ClearTracks) and the track made anew; else the newest track is emptied.
void ReadyRunTrack(TGraphM &graph, TDispMode dispMode, const TTrackLayout &layout);

// Empties the points of the newest track's curves; the curves stay.
void EmptyNewestTrack(TCurves &curves, const TTrackLayout &layout);

} // namespace Vantrel
