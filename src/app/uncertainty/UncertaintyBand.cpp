// SPDX-License-Identifier: GPL-3.0-or-later
#include "UncertaintyBand.h"

#include "BandSetting.h"
#include "GraphM.h"
#include "TrackReadings.h"

#include <QAction>
#include <QMenu>

#include <cmath>
#include <exception>
#include <limits>
#include <mutex>

namespace Vantrel {

namespace {

// A NaN bound marks a point that has no interval, such as one without R and X.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

TGraphBand BandAlong(const TCurve &curve)
{
    // The band takes the curve's axis and colour so it lies on the same scale. Its points are
    // filled by the caller.
    return TGraphBand{curve.Axis(), curve.Color(), {}};
}

} // namespace

TUncertaintyBand::TUncertaintyBand(TGraphM &graph, TTrackReadings &readings, QMenu &menu,
                                   const QString &settingsPath, QObject *parent)
    : QObject(parent), FGraph(&graph), FReadings(readings), FPath(settingsPath)
{
    menu.addSeparator();
    FAction = menu.addAction(QStringLiteral("Show uncertainty"));
    FAction->setCheckable(true);
    // SetShown saves before it applies, so on a failed save the graph is unchanged. Only the
    // entry's check mark is set back, and the message goes to OnError when it is set.
    connect(FAction, &QAction::triggered, this, [this](bool on) {
        try {
            SetShown(on);
        } catch (const std::exception &e) {
            FAction->setChecked(!on);
            if (OnError)
                OnError(QString::fromUtf8(e.what()));
        }
    });
    // The stored choice is applied here without being saved again.
    Apply(LoadShowUncertainty(FPath));
}

TUncertaintyBand::~TUncertaintyBand()
{
    // FGraph is a QPointer and is null if the graph went first. Clearing the source stops the
    // graph from calling a lambda that holds this object.
    if (FGraph)
        FGraph->SetBandSource(nullptr);
}

bool TUncertaintyBand::Shown() const
{
    return FAction->isChecked();
}

void TUncertaintyBand::SetShown(bool shown)
{
    SaveShowUncertainty(FPath, shown);
    Apply(shown);
}

void TUncertaintyBand::Apply(bool shown)
{
    FAction->setChecked(shown);
    if (FGraph)
        FGraph->SetBandSource(shown ? TGraphBandSource([this] { return Bands(); }) : TGraphBandSource());
}

std::vector<TGraphBand> TUncertaintyBand::Bands()
{
    if (!FGraph)
        return {};
    // The lock is held while the curves and the record are read together. The mutex is recursive,
    // so a thread that already holds it does not deadlock here.
    std::lock_guard<std::recursive_mutex> lock(FGraph->Mutex());
    const TCurves &curves = *FGraph->Curves();
    const std::optional<TTrackRecord> record = FReadings.Newest(curves);
    if (!record)
        return {};
    // The track's curves lie as its own sweep laid them out.
    const TTrackCurves newest = TTrackLayout{record->Settings.Rv, record->Settings.Xv}.Newest(curves.Count());
    // A negative index means the track has no main curve to draw around.
    if (newest.Main < 0)
        return {};
    const std::vector<TPointBand> *points = nullptr;
    try {
        // The cache keeps the per-point intervals for this calibration, points and mode. A pointer
        // lets the result leave the try block.
        points = &FCache.Update(record->Cb, record->Points, record->Settings.Mode);
    } catch (const std::exception &) {
        return {}; // a reading the conversions refuse: no band rather than a failed drawing
    }

    std::vector<TGraphBand> bands;
    auto add = [&](int index, auto interval) {
        // Curves that are absent or hidden get no band.
        if (index < 0 || !curves.Items(index)->Visible())
            return;
        TGraphBand band = BandAlong(*curves.Items(index));
        band.Points.reserve(points->size());
        for (const TPointBand &p : *points) {
            const std::optional<TInterval> v = interval(p);
            // Every reading adds one point, so the band follows the readings one for one, with NaN
            // where no interval exists.
            band.Points.push_back({double(p.Freq), v ? v->Low : kGap, v ? v->High : kGap});
        }
        bands.push_back(std::move(band));
    };
    add(newest.Main, [](const TPointBand &p) { return std::optional<TInterval>(p.Main); });
    add(newest.R, [](const TPointBand &p) { return p.RX ? std::optional<TInterval>(p.RX->R) : std::nullopt; });
    add(newest.X, [](const TPointBand &p) { return p.RX ? std::optional<TInterval>(p.RX->X) : std::nullopt; });
    return bands;
}

} // namespace Vantrel
