// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"
#include "TrackCsv.h"

#include <QString>

#include <vector>

class QWidget;
class TCurves;

// The "Save data" command: the visible tracks as a CSV file.

// The tracks to save: each named by its main curve's caption, with only its
// visible curves; a track with none visible is left out. A trailing
// incomplete track (after curves were deleted one by one) counts by the
// curves it has.
std::vector<Vantrel::TCsvTrack> VisibleTracks(const TCurves &curves, bool rVis, bool xVis);

// Writes the visible tracks of curves to path, whole or not at all (an
// existing file keeps its content on failure); a failed write throws
// "Cannot create file "<path>". <the system's reason>".
void SaveTracksCsv(const TCurves &curves, Vantrel::TDispMode mode, bool rVis, bool xVis, const QString &path);

// The recorded tracks as RecordingsCsv writes them, whole or not at all,
// failing as SaveTracksCsv does.
void SaveRecordingsCsv(const std::vector<Vantrel::TCsvRecording> &tracks, const QString &path);

// "Save data": asks for the file ("CSV File (*.csv)", ".csv" added to a name
// without extension) and writes the tracks there; cancelling writes nothing.
// Without a track it asks nothing and raises "Nothing to save: no visible
// track".
void SaveRecordedData(const std::vector<Vantrel::TCsvRecording> &tracks, QWidget *parent);
