// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DisplayValue.h"
#include "GraphPoint.h"
#include "JournalReader.h"
#include "TrackCsv.h"
#include "TrackLayout.h"

#include <QString>

#include <vector>

namespace Vantrel {

// What one reference draws in a display mode, in frequency order: its main
// curve and, where the sweep has them, R and |X| (empty when it has none).
struct TReferenceCurves {
    std::vector<TGraphPoint> Main, R, X;
};

// A recorded sweep from its raw counts with its own calibration, or a
// file's sweep from its values, as mode shows it. Raises as RecomputeSweep
// does (a reading at 151 MHz or above).
TReferenceCurves ReferenceCurves(const TRecordedSweep &sweep, TDispMode mode);

// What a reference is called: its label, else its local start time.
QString ReferenceName(const TSweepRow &row);

// Reference k's colour, from a palette that keeps clear of the live tracks'
// red, blue and green and their fades; it repeats after kReferenceColours.
inline constexpr int kReferenceColours = 8;
TRgb ReferenceColor(int k);

// A track of a data file as a sweep to show, named by the track.
TRecordedSweep ImportedSweep(const TImportedTrack &track, const QString &source);

// A sweep as the "Save data" text takes it: the values from its readings in
// return loss (the mode that loses nothing to the SWR cap), with R and |X|
// when it has them.
TCsvTrack SweepCsvTrack(const TRecordedSweep &sweep);

} // namespace Vantrel
