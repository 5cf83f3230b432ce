// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceTracks.h"

#include "GraphM.h"
#include "ReferenceCurves.h"

namespace Vantrel {

namespace {

constexpr int kReferencePen = 2; // thinner than a live track's 3

void AddCurve(TCurves &curves, const std::vector<TGraphPoint> &points, TRgb rgb, TAxis axis, const QString &caption)
{
    TCurve *c = curves.Add();
    c->SetColor(QColor(rgb.R, rgb.G, rgb.B));
    c->SetThickLine(kReferencePen);
    c->SetAxis(axis);
    c->SetCaption(caption);
    c->AddPoints(points);
}

} // namespace

void TReferenceTracks::Add(const std::vector<TRecordedSweep> &sweeps)
{
    std::vector<TRecordedSweep> all = FSweeps;
    all.insert(all.end(), sweeps.begin(), sweeps.end());
    Draw(all);
    FSweeps = std::move(all);
}

void TReferenceTracks::Show(TDispMode mode, bool rVis, bool xVis)
{
    FMode = mode;
    FRVis = rVis;
    FXVis = xVis;
    Draw(FSweeps);
}

void TReferenceTracks::Clear()
{
    FSweeps.clear();
    FGraph.ExtraCurves()->Clear();
}

void TReferenceTracks::Draw(const std::vector<TRecordedSweep> &sweeps)
{
    // Everything is computed before the graph changes, so that a failure
    // leaves it as it was.
    std::vector<TReferenceCurves> computed;
    computed.reserve(sweeps.size());
    for (const TRecordedSweep &s : sweeps)
        computed.push_back(ReferenceCurves(s, FMode));

    TCurves &extras = *FGraph.ExtraCurves();
    extras.BeginUpdate();
    extras.Clear();
    for (size_t k = 0; k < computed.size(); ++k) {
        const TRgb rgb = ReferenceColor(int(k));
        // Only the main curve is named: the legend lists each reference once.
        AddCurve(extras, computed[k].Main, rgb, axLeft, ReferenceName(sweeps[k].Row));
        if (FRVis && !computed[k].R.empty())
            AddCurve(extras, computed[k].R, rgb, axRight, QString());
        if (FXVis && !computed[k].X.empty())
            AddCurve(extras, computed[k].X, rgb, axRight, QString());
    }
    extras.EndUpdate();
}

} // namespace Vantrel
