// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackReadings.h"

#include "Curves.h"

#include <algorithm>
#include <stdexcept>

namespace Vantrel {

// Keeps the raw sweep readings of the graph's tracks, one entry per track, and ties each entry to
// its track only by the addresses of the track's curves. Begin opens an entry for the newest
// track. Start, Add and End then fill that entry's record by id under FLock, and each also passes
// the call on to the listener. Prune runs inside Begin and inside every query with both locks
// held: it forgets curve addresses that are no longer in the collection and drops entries left
// with none. Begin and the queries take the curves' mutex before FLock, always in that order, and
// Begin throws std::logic_error when the graph has no track.
TTrackReadings::TId TTrackReadings::Begin(const TCurves &curves, const TTrackLayout &layout)
{
    // Held for the whole of Begin, so the collection cannot change between reading the newest
    // track's indexes and pruning.
    std::lock_guard curvesLock(curves.Mutex());
    // A negative Main index means the layout found no track in this many curves.
    const TTrackCurves newest = layout.Newest(curves.Count());
    if (newest.Main < 0)
        throw std::logic_error("TTrackReadings::Begin needs a track on the graph");
    // The empty braces leave every curve slot nullptr, so kinds the layout lacks stay null. The
    // record starts as Running, and ids count up from 1.
    TEntry entry{FNextId++, {}, {}};
    // Each kind the layout has takes the address of its curve in the newest track.
    for (TTrackCurve kind : layout.Kinds())
        entry.Curves[size_t(kind)] = curves.Items(newest.Of(kind));

    // Taken only after the curves' mutex, in the same order as the queries, so the two locks
    // cannot deadlock against each other.
    std::lock_guard lock(FLock);
    // A curve at the address of a deleted one must not keep the old record.
    for (TEntry &e : FEntries)
        for (const TCurve *&c : e.Curves)
            if (c && std::find(entry.Curves.begin(), entry.Curves.end(), c) != entry.Curves.end())
                c = nullptr;
    // Appended only after the clearing loop has run, so the new entry's own addresses survive it;
    // the vector stays oldest first.
    FEntries.push_back(std::move(entry));
    // When "Run" sweeps into the same track again, the previous entry has just lost all its
    // addresses, and this call erases it.
    Prune(curves);
    // The new entry is still the last one, because its Main curve was just read from the
    // collection and so stays live through Prune.
    return FEntries.back().Id;
}

TTrackReadings::TEntry *TTrackReadings::Find(TId id)
{
    // A linear search by id; the caller must hold FLock, and the pointer stays valid only until
    // FEntries next changes.
    const auto it = std::find_if(FEntries.begin(), FEntries.end(), [id](const TEntry &e) { return e.Id == id; });
    return it == FEntries.end() ? nullptr : &*it;
}

void TTrackReadings::Start(TId id, const TSweepSettings &s, const TCalibrationData &cb)
{
    std::lock_guard lock(FLock);
    // An id whose entry was pruned is skipped here, but the listener below still hears of it.
    if (TEntry *e = Find(id)) {
        e->Record.Settings = s;
        e->Record.Cb = cb;
    }
    // The listener is called with FLock still held, on whatever thread called Start.
    if (FListener)
        FListener->Started(id, s, cb);
}

void TTrackReadings::Add(TId id, int pass, qint32 index, qint32 freq, qint32 raw)
{
    std::lock_guard lock(FLock);
    TEntry *e = Find(id);
    if (e) {
        std::vector<TRawPoint> &points = e->Record.Points;
        // Pass 0 appends in sweep order and ignores index. Any other pass fills RawSeries of an
        // existing point and drops an index that is out of range: with 2 points, index 3 is
        // dropped.
        if (pass == 0)
            points.push_back({freq, raw, std::nullopt});
        else if (index >= 0 && size_t(index) < points.size())
            points[size_t(index)].RawSeries = raw;
    }
    // The sweep goes on also when its track went meanwhile.
    if (FListener)
        FListener->Added(id, pass, index, freq, raw);
}

void TTrackReadings::End(TId id, TTrackEnd end, const QString &error)
{
    std::lock_guard lock(FLock);
    if (TEntry *e = Find(id)) {
        e->Record.End = end;
        e->Record.Error = error;
    }
    if (FListener)
        FListener->Ended(id, end, error);
}

// The caller must hold the curves' mutex and FLock.
void TTrackReadings::Prune(const TCurves &curves)
{
    // The addresses of the curves in the collection now; every entry's addresses are checked
    // against this list.
    std::vector<const TCurve *> live;
    for (int i = 0; i < curves.Count(); ++i)
        live.push_back(curves.Items(i));
    for (TEntry &e : FEntries)
        for (const TCurve *&c : e.Curves)
            if (c && std::find(live.begin(), live.end(), c) == live.end())
                c = nullptr;
    // Only entries whose every slot is null go, so a track that still has one of its curves keeps
    // its record.
    std::erase_if(FEntries, [](const TEntry &e) {
        return std::all_of(e.Curves.begin(), e.Curves.end(), [](const TCurve *c) { return c == nullptr; });
    });
}

std::vector<TRecordedTrack> TTrackReadings::Tracks(const TCurves &curves)
{
    std::lock_guard curvesLock(curves.Mutex());
    std::lock_guard lock(FLock);
    // Pruning first means every address handed out belongs to a curve that is in the collection at
    // this moment.
    Prune(curves);
    std::vector<TRecordedTrack> out;
    out.reserve(FEntries.size());
    // Slots are read by TTrackCurve, so R and X stay null for a track that has no such curve.
    for (const TEntry &e : FEntries)
        out.push_back({e.Record, e.Curves[size_t(TTrackCurve::Main)], e.Curves[size_t(TTrackCurve::R)],
                       e.Curves[size_t(TTrackCurve::X)]});
    return out;
}

std::optional<TTrackRecord> TTrackReadings::Newest(const TCurves &curves)
{
    std::lock_guard curvesLock(curves.Mutex());
    std::lock_guard lock(FLock);
    // After this call any entry left has a live curve, so the collection is not empty and Count()
    // - 1 below is a valid index.
    Prune(curves);
    if (FEntries.empty())
        return std::nullopt;
    const auto &newestCurves = FEntries.back().Curves;
    // The collection's last curve belongs to the newest track on the graph.
    const TCurve *last = curves.Items(curves.Count() - 1);
    // If the last entry does not hold that curve, the newest track was added without a sweep and
    // has no record.
    if (std::find(newestCurves.begin(), newestCurves.end(), last) == newestCurves.end())
        return std::nullopt;
    return FEntries.back().Record;
}

std::optional<TTrackRecord> TTrackReadings::NewestComplete(const TCurves &curves)
{
    std::lock_guard curvesLock(curves.Mutex());
    std::lock_guard lock(FLock);
    Prune(curves);
    // Walks from newest to oldest and skips records that are Running, Stopped or Failed.
    for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it)
        if (it->Record.End == TTrackEnd::Complete)
            return it->Record;
    return std::nullopt;
}

} // namespace Vantrel
