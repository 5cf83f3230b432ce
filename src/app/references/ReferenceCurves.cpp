// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceCurves.h"

#include "Recompute.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace Vantrel {

namespace {

void SortByFreq(std::vector<TGraphPoint> &points)
{
    // The sort is stable, so points that share a frequency keep their recorded order.
    std::stable_sort(points.begin(), points.end(), [](const TGraphPoint &a, const TGraphPoint &b) { return a.X < b.X; });
}

TReferenceCurves FromReadings(const TRecordedSweep &sweep, TDispMode mode)
{
    TReferenceCurves c;
    // Each raw point is recomputed with the sweep's own calibration. R and X are kept only for
    // points that have them, so those curves can be shorter than Main.
    const std::vector<TRecomputedPoint> points = RecomputeSweep(sweep.Calibration, sweep.Points, mode);
    c.Main.reserve(points.size());
    for (const TRecomputedPoint &p : points) {
        c.Main.push_back({double(p.Freq), p.Main});
        if (p.RX) {
            c.R.push_back({double(p.Freq), p.RX->R});
            c.X.push_back({double(p.Freq), p.RX->X});
        }
    }
    return c;
}

TReferenceCurves FromValues(const TRecordedSweep &sweep, TDispMode mode)
{
    TReferenceCurves c;
    c.Main.reserve(sweep.Imported.size());
    // A point without a return loss adds nothing to Main but may still add R or X, so the three
    // curves need not share frequencies.
    for (const TImportedPoint &p : sweep.Imported) {
        if (p.ReturnLoss)
            c.Main.push_back({p.Freq, DisplayValue(mode, *p.ReturnLoss)});
        if (p.R)
            c.R.push_back({p.Freq, *p.R});
        if (p.X)
            c.X.push_back({p.Freq, *p.X});
    }
    return c;
}

} // namespace

TReferenceCurves ReferenceCurves(const TRecordedSweep &sweep, TDispMode mode)
{
    // A sweep with raw readings is always recomputed from them. Only a sweep with none falls back
    // to its imported values.
    TReferenceCurves c = sweep.Points.empty() ? FromValues(sweep, mode) : FromReadings(sweep, mode);
    // Each curve is sorted afterwards, which gives the frequency order callers rely on, whatever
    // order the readings or the file held.
    for (std::vector<TGraphPoint> *v : {&c.Main, &c.R, &c.X})
        SortByFreq(*v);
    return c;
}

QString ReferenceName(const TSweepRow &row)
{
    if (!row.Label.isEmpty())
        return row.Label;
    // StartedUtc holds milliseconds since the epoch and is shown in local time to the second.
    return QDateTime::fromMSecsSinceEpoch(row.StartedUtc).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TRgb ReferenceColor(int k)
{
    // Dark and saturated, none with a lone full component as red, blue and
    // green have, and none a pale tint as their fades are.
    static constexpr std::array<TRgb, kReferenceColours> kPalette{{
        {230, 120, 0},  // orange
        {128, 0, 160},  // purple
        {0, 140, 140},  // teal
        {140, 80, 20},  // brown
        {200, 0, 160},  // magenta
        {150, 150, 0},  // olive
        {70, 70, 70},   // grey
        {0, 90, 60},    // pine
    }};
    // The double modulo maps negative k into the palette as well: k = -1 gives ((-1 % 8) + 8) % 8
    // = 7, the last colour, and k = 9 gives 1.
    return kPalette[size_t(((k % kReferenceColours) + kReferenceColours) % kReferenceColours)];
}

TRecordedSweep ImportedSweep(const TImportedTrack &track, const QString &source)
{
    TRecordedSweep s;
    s.Row.Label = track.Name;
    s.Row.Source = source;
    // The import time is taken as the start time, so when the track has no name, ReferenceName
    // falls back to the moment the file was opened.
    s.Row.StartedUtc = QDateTime::currentMSecsSinceEpoch();
    s.Row.Points = int(track.Points.size());
    s.Imported = track.Points;
    return s;
}

TCsvTrack SweepCsvTrack(const TRecordedSweep &sweep)
{
    // The curves are always built in return loss, whatever the graph currently shows.
    TReferenceCurves c = ReferenceCurves(sweep, TDispMode::ReturnLoss);
    TCsvTrack t;
    t.Name = ReferenceName(sweep.Row);
    t.Main = std::move(c.Main);
    // R and X stay unset, rather than holding empty vectors, when the sweep has none.
    if (!c.R.empty())
        t.R = std::move(c.R);
    if (!c.X.empty())
        t.X = std::move(c.X);
    return t;
}

} // namespace Vantrel
