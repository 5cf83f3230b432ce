#include "TrackSweep.h"

#include "ExchangeGuard.h"
#include "GraphM.h"
#include "TrackLayout.h"

#include <stdexcept>

namespace Vantrel {

TSweepEnd MeasureTrack(TGraphM &graph, const TCalibrationData &cb, const TSweepSettings &s,
                       const std::function<bool()> &stopRequested)
{
    TCurves &curves = *graph.Curves();
    const TTrackLayout layout{s.Rv, s.Xv};
    if (curves.Count() < layout.CurvesPerTrack())
        throw std::logic_error("MeasureTrack needs a track on the graph");

    graph.SetScaleXY(100);
    graph.SetMinXValue(s.Start);
    graph.SetMaxXValue(s.Stop);

    const TTrackCurves newest = layout.Newest(curves.Count());
    TCurve *mainCurve = curves.Items(newest.Main);
    TCurve *rCurve = newest.R >= 0 ? curves.Items(newest.R) : nullptr;
    TCurve *xCurve = newest.X >= 0 ? curves.Items(newest.X) : nullptr;

    TSweepSink sink;
    sink.AddMain = [mainCurve](qint32 freq, double value) { mainCurve->AddPoint(freq, value); };
    sink.AddRX = [rCurve, xCurve](qint32 freq, const TRX &rx) {
        if (rCurve)
            rCurve->AddPoint(freq, rx.R);
        if (xCurve)
            xCurve->AddPoint(freq, rx.X);
    };
    sink.AfterPoint = ProcessUiEvents;
    sink.StopRequested = stopRequested;
    return RunSweep(cb, s, sink);
}

} // namespace Vantrel
