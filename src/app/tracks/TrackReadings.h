// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "Recompute.h"
#include "Sweep.h"
#include "TrackLayout.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <mutex>
#include <optional>
#include <vector>

class TCurve;
class TCurves;

namespace Vantrel {

// How a track's sweep ended; Running until it has.
enum class TTrackEnd { Running, Complete, Stopped, Failed };

// The raw readings behind one track: from them and the calibration every
// quantity can be computed again, in any display mode.
struct TTrackRecord {
    TSweepSettings Settings;
    TCalibrationData Cb;
    std::vector<TRawPoint> Points; // in the plain pass's order
    TTrackEnd End = TTrackEnd::Running;
    QString Error;                 // what ended a failed sweep
};

// A track's record with those of its curves still on the graph (nullptr for
// a curve the track does not have or that was deleted).
struct TRecordedTrack {
    TTrackRecord Record;
    const TCurve *Main = nullptr, *R = nullptr, *X = nullptr;
};

// The raw readings of the graph's tracks, one record per track. A record
// knows its track by the track's curves, so it follows whatever removes
// curves (Clear, Keep last, the repeat mode's trimming, a curve deleted in
// the tracks window): a record goes once none of its curves is left, and
// "Run", sweeping into the newest track again, begins that track's record
// anew.
//
// Begin and the queries run on the UI thread; Start, Add and End may come
// from the repeat mode's worker.
class TTrackReadings
{
public:
    using TId = quint64;

    // Hears of every record's sweep as it runs, on the thread that reports
    // it (the journal records the single sweep from here).
    class TListener
    {
    public:
        virtual ~TListener() = default;
        virtual void Started(TId id, const TSweepSettings &s, const TCalibrationData &cb) = 0;
        virtual void Added(TId id, int pass, qint32 index, qint32 freq, qint32 raw) = 0;
        virtual void Ended(TId id, TTrackEnd end, const QString &error) = 0;
    };
    // Set on the UI thread before any sweep runs; nullptr for none.
    void SetListener(TListener *listener) { FListener = listener; }

    // A new record for the newest track of curves (as layout lays them
    // out), which must exist; the record those curves had goes.
    TId Begin(const TCurves &curves, const TTrackLayout &layout);
    // What the track's sweep is started with.
    void Start(TId id, const TSweepSettings &s, const TCalibrationData &cb);
    // A raw reading as the sweep's RawReading hook gives it: pass 0 adds a
    // point, pass 1 is the series-resistor reading of point index.
    void Add(TId id, int pass, qint32 index, qint32 freq, qint32 raw);
    void End(TId id, TTrackEnd end, const QString &error = {});

    // The records of the tracks still on the graph, oldest first.
    std::vector<TRecordedTrack> Tracks(const TCurves &curves);
    // The newest track's record, if it has one (a track added without a
    // sweep has none).
    std::optional<TTrackRecord> Newest(const TCurves &curves);
    // The newest record whose sweep ran to its end.
    std::optional<TTrackRecord> NewestComplete(const TCurves &curves);

private:
    struct TEntry {
        TId Id;
        std::array<const TCurve *, 3> Curves; // by TTrackCurve
        TTrackRecord Record;
    };
    // Forgets curves no longer in the collection, and records left with none.
    void Prune(const TCurves &curves);
    TEntry *Find(TId id);

    std::mutex FLock;
    std::vector<TEntry> FEntries; // oldest first
    TId FNextId = 1;
    TListener *FListener = nullptr;
};

} // namespace Vantrel
