// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackSweep.h"

#include "ExchangeGuard.h"
#include "GraphM.h"
#include "ReplyDrain.h"
#include "TrackLayout.h"
#include "TrackReadings.h"

#include <stdexcept>

namespace Vantrel {

TSweepEnd MeasureTrack(TGraphM &graph, const TCalibrationData &cb, const TSweepSettings &s,
                       const std::function<bool()> &stopRequested, TTrackReadings *readings)
{
    TCurves &curves = *graph.Curves();
    const TTrackLayout layout{s.Rv, s.Xv};
    // The newest track is the last CurvesPerTrack curves, so fewer curves than that means no track
    // was added for this sweep.
    if (curves.Count() < layout.CurvesPerTrack())
        throw std::logic_error("MeasureTrack needs a track on the graph");

    // The zoom is reset before any point arrives, so the sweep is drawn over its whole range.
    graph.SetScaleXY(100);
    graph.SetMinXValue(s.Start);
    graph.SetMaxXValue(s.Stop);

    const TTrackCurves newest = layout.Newest(curves.Count());
    TCurve *mainCurve = curves.Items(newest.Main);
    // A negative index means the layout has no R or X curve for these settings; the null pointer
    // makes AddRX skip it.
    TCurve *rCurve = newest.R >= 0 ? curves.Items(newest.R) : nullptr;
    TCurve *xCurve = newest.X >= 0 ? curves.Items(newest.X) : nullptr;

    TSweepSink sink;
    // The lambdas keep raw curve pointers, which stay valid only while these curves stay in the
    // graph during the events run after every point.
    sink.AddMain = [mainCurve](qint32 freq, double value) { mainCurve->AddPoint(freq, value); };
    sink.AddRX = [rCurve, xCurve](qint32 freq, const TRX &rx) {
        if (rCurve)
            rCurve->AddPoint(freq, rx.R);
        if (xCurve)
            xCurve->AddPoint(freq, rx.X);
    };
    sink.AfterPoint = ProcessUiEvents;
    sink.StopRequested = stopRequested;
    // Without readings no record is kept and errors leave the sweep directly.
    if (!readings)
        return RunSweep(cb, s, sink);

    // The record is opened before the sweep starts, so every raw reading has an id to go to.
    const TTrackReadings::TId id = readings->Begin(curves, layout);
    readings->Start(id, s, cb);
    sink.RawReading = [readings, id](int pass, qint32 index, qint32 freq, qint32 raw) {
        readings->Add(id, pass, index, freq, raw);
    };
    try {
        const TSweepEnd end = RunSweep(cb, s, sink);
        readings->End(id, end == TSweepEnd::Completed ? TTrackEnd::Complete : TTrackEnd::Stopped);
        return end;
    } catch (const TReplyAbandoned &) {
        readings->End(id, TTrackEnd::Stopped);
        throw;
    } catch (const std::exception &e) {
        // Any other error's message goes into the record before it is rethrown, so the record is
        // ended before the error leaves.
        readings->End(id, TTrackEnd::Failed, QString::fromUtf8(e.what()));
        throw;
    }
}

} // namespace Vantrel
