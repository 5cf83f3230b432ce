// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordedData.h"

#include "Curves.h"
#include "TrackReadings.h"

namespace Vantrel {

namespace {

bool Shown(const TCurve *curve)
{
    return curve && curve->Visible();
}

} // namespace

std::vector<TCsvRecording> VisibleRecordings(TTrackReadings &readings, const TCurves &curves)
{
    std::vector<TCsvRecording> out;
    for (TRecordedTrack &t : readings.Tracks(curves)) {
        // The points are moved out of the track returned by Tracks. Main, R and X record which of
        // the track's curves are visible.
        TCsvRecording rec{{}, t.Record.Cb, std::move(t.Record.Points), Shown(t.Main), Shown(t.R), Shown(t.X)};
        if (!rec.Main && !rec.R && !rec.X)
            continue;
        // Takes the first curve that exists, in the order main, R, X. A track with any visible
        // curve has at least that curve, so the pointer is not null.
        rec.Name = (t.Main ? t.Main : t.R ? t.R : t.X)->Caption();
        out.push_back(std::move(rec));
    }
    return out;
}

} // namespace Vantrel
