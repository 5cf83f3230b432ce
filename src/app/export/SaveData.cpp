// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveData.h"

#include "Curves.h"
#include "ReplaceFile.h"
#include "SaveImage.h"
#include "TrackCsv.h"
#include "TrackLayout.h"

#include <stdexcept>

namespace {

// The field of a CSV track that a curve of the track fills.
std::optional<std::vector<TGraphPoint>> &FieldOf(Vantrel::TCsvTrack &track, Vantrel::TTrackCurve kind)
{
    // Main is returned after the switch, so every path returns a field, even a value outside the
    // listed cases.
    switch (kind) {
    case Vantrel::TTrackCurve::R:
        return track.R;
    case Vantrel::TTrackCurve::X:
        return track.X;
    case Vantrel::TTrackCurve::Main:
        break;
    }
    return track.Main;
}

} // namespace

std::vector<Vantrel::TCsvTrack> VisibleTracks(const TCurves &curves, bool rVis, bool xVis)
{
    using namespace Vantrel;
    // The curves' mutex is held for the whole copy, so the count and the items read stay
    // consistent with each other.
    std::lock_guard<std::recursive_mutex> lock(curves.Mutex());
    const TTrackLayout layout{rVis, xVis};
    std::vector<TCsvTrack> tracks;
    for (int k = 0; layout.Track(k).Main < curves.Count(); ++k) {
        const TTrackCurves at = layout.Track(k);
        TCsvTrack track;
        track.Name = curves.Items(at.Main)->Caption();
        // any notes whether a curve of this track was visible. A track with none is dropped.
        bool any = false;
        for (TTrackCurve kind : layout.Kinds()) {
            const int i = at.Of(kind);
            if (i >= curves.Count() || !curves.Items(i)->Visible())
                continue;
            const auto points = curves.Items(i)->PointSpan();
            // The points are copied so that the file is written after the lock is released.
            FieldOf(track, kind) = std::vector<TGraphPoint>(points.begin(), points.end());
            any = true;
        }
        if (any)
            tracks.push_back(std::move(track));
    }
    return tracks;
}

void SaveTracksCsv(const TCurves &curves, Vantrel::TDispMode mode, bool rVis, bool xVis, const QString &path)
{
    Vantrel::SaveWholeFile(path, Vantrel::TracksCsv(VisibleTracks(curves, rVis, xVis), mode));
}

void SaveRecordingsCsv(const std::vector<Vantrel::TCsvRecording> &tracks, const QString &path)
{
    Vantrel::SaveWholeFile(path, Vantrel::RecordingsCsv(tracks));
}

void SaveRecordedData(const std::vector<Vantrel::TCsvRecording> &tracks, QWidget *parent)
{
    // This check comes before the dialog, so nothing is asked when there is nothing to write.
    if (tracks.empty())
        throw std::runtime_error("Nothing to save: no visible track");
    const QString path = AskSavePath(parent, QStringLiteral("CSV File (*.csv)"), QStringLiteral("csv"));
    // An empty path is the cancelled dialog.
    if (!path.isEmpty())
        SaveRecordingsCsv(tracks, path);
}
