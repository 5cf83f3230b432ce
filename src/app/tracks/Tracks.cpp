// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tracks.h"

#include "DispMode.h"
#include "GraphM.h"

namespace Vantrel {

namespace {

// Carries out the track commands on a curve collection, where a track is the group of curves that
// TTrackLayout lays out. AddTrack appends one curve for each kind the layout has. ClearTracks,
// KeepNewestCurves, KeepLastTrack and EmptyNewestTrack remove curves or points. ReadyRunTrack
// chooses among these by the curve count before a "Run". Caption labels the R and X curves with a
// fixed letter and the main curve with the display mode's symbol.
QString Caption(TTrackCurve kind, TDispMode mode, const QString &number)
{
    switch (kind) {
    case TTrackCurve::R:
        return QStringLiteral("R ") + number;
    case TTrackCurve::X:
        return QStringLiteral("X ") + number;
    case TTrackCurve::Main:
        break;
    }
    return DispModeSymbol(mode) + u' ' + number;
}

} // namespace

void AddTrack(TCurves &curves, TDispMode dispMode, bool rVis, bool xVis)
{
    const TTrackLayout layout{rVis, xVis};
    // The number is taken from the count before any curve is added, so all curves of the new track
    // share it.
    const QString n = QString::number(layout.NextNumber(curves.Count()));
    for (TTrackCurve kind : layout.Kinds()) {
        const TRgb color = TTrackLayout::NewColor(kind);
        TCurve *c = curves.Add();
        c->SetThickLine(3);
        c->SetColor(QColor(color.R, color.G, color.B));
        // The main curve goes on the left axis; the R and X curves share the right one.
        c->SetAxis(kind == TTrackCurve::Main ? axLeft : axRight);
        c->SetCaption(Caption(kind, dispMode, n));
    }
}

void ClearTracks(TGraphM &graph)
{
    graph.Curves()->Clear();
    graph.SetMinYValue(1);
    graph.SetMaxYValue(2);
    graph.SetMinYRValue(0);
    graph.SetMaxYRValue(50);
    graph.SetScaleXY(100);
}

void KeepNewestCurves(TCurves &curves, int keepCurves)
{
    curves.BeginUpdate();
    // Deleting at index 0 removes the oldest curves first; a keepCurves of 0 or less empties the
    // collection.
    while (curves.Count() > keepCurves)
        curves.Delete(0);
    curves.EndUpdate();
}

void KeepLastTrack(TCurves &curves, const TTrackLayout &layout)
{
    KeepNewestCurves(curves, layout.CurvesPerTrack());
}

void EmptyNewestTrack(TCurves &curves, const TTrackLayout &layout)
{
    const TTrackCurves newest = layout.Newest(curves.Count());
    // Kinds whose index comes out negative are skipped.
    for (TTrackCurve kind : layout.Kinds())
        if (const int i = newest.Of(kind); i >= 0)
            curves.Items(i)->ClearPoints();
}

void ReadyRunTrack(TGraphM &graph, TDispMode dispMode, const TTrackLayout &layout)
{
    TCurves &curves = *graph.Curves();
    const int n = curves.Count();
    // n is counted once, before anything changes. With 3 curves per track: n=0 only adds a track
    // and keeps the ranges; n=3 clears the graph, then adds a track; n=4 empties the newest track.
    if (n > 0 && n <= layout.CurvesPerTrack())
        ClearTracks(graph);
    // Also true for n=0; after ClearTracks the collection is empty, so the new track becomes the
    // only one.
    if (n <= layout.CurvesPerTrack())
        AddTrack(curves, dispMode, layout.Rv, layout.Xv);
    else
        EmptyNewestTrack(curves, layout);
}

} // namespace Vantrel
