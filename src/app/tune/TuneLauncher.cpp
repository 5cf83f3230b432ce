// SPDX-License-Identifier: GPL-3.0-or-later
#include "TuneLauncher.h"

#include "AnalyzerConnection.h"
#include "AppSettings.h"
#include "GraphM.h"
#include "RangeCheck.h"
#include "Sweep.h"
#include "SweepController.h"
#include "TrackInfo.h"
#include "TuneForm.h"
#include "TuneUncertainty.h"

#include <QEvent>
#include <QMediaDevices>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace Vantrel {

TTuneLauncher::TTuneLauncher(QWidget &window, TSweepController &sweeps, TGraphM &graph, const TAppSettings &settings,
                             const TCalibrationData &cb, const TAnalyzerConnection &analyzer)
    : QObject(&window), FWindow(window), FSweeps(sweeps), FGraph(graph), FSettings(settings), FCb(cb),
      FAnalyzer(analyzer), FButton(new QPushButton(window.style()->standardIcon(QStyle::SP_MediaVolume),
                                                   QStringLiteral("Tune"), &window))
{
    FButton->setToolTip(QStringLiteral("Measure one frequency again and again, in big digits and a tone (F5)"));
    FButton->setIconSize(QSize(14, 14));
    connect(FButton, &QPushButton::clicked, this, &TTuneLauncher::Open);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &TTuneLauncher::Open);
    connect(&sweeps, &TSweepController::TuneEnded, this, &TTuneLauncher::TuneEnded);
}

TTuneForm *TTuneLauncher::Form() const
{
    return FForm;
}

bool TTuneLauncher::Open()
{
    if (FSweeps.IsBusy())
        return false;
    MakeForm();
    const bool withRX = FSettings.R_vis || FSettings.X_vis;
    FForm->SetShowRX(withRX);
    FSweeps.StartTune(FCb, StartFrequency(), withRX, [this](TTuneThread &worker) { FForm->Attach(&worker); });
    FForm->show();
    FForm->raise();
    FForm->activateWindow();
    return true;
}

void TTuneLauncher::MakeForm()
{
    if (FForm)
        return;
    FForm = new TTuneForm(QMediaDevices::defaultAudioOutput(), &FWindow);
    FForm->setWindowFlag(Qt::Window);
    FForm->CheckFrequency = [this](const QString &text) { return CheckFrequency(text); };
    FForm->LowestSwrFrequency = [this] { return LowestSwrFrequency(); };
    FForm->MarkerFrequency = [this] { return MarkerFrequency(); };
    // The calibration in force now, not the one the worker started with: a
    // new one cannot be saved while the tune worker holds the analyzer.
    FForm->SwrUncertainty = [this](const TTuneReading &r) { return TuneSwrUncertainty(FCb, r); };
    FForm->installEventFilter(this);
}

bool TTuneLauncher::eventFilter(QObject *watched, QEvent *event)
{
    // Stopped here rather than by the window itself, so that the controller
    // is busy (and refuses every command) while the worker finishes.
    if (watched == FForm && event->type() == QEvent::Close) {
        FClosing = true;
        FSweeps.StopTune();
        FClosing = false;
    }
    return QObject::eventFilter(watched, event);
}

void TTuneLauncher::TuneEnded(const QString &error)
{
    // A stop from the main window (Escape) closes the tune window too; an
    // error stays there to be read.
    if (error.isEmpty() && FForm && FForm->isVisible() && !FClosing)
        FForm->close();
}

qint32 TTuneLauncher::StartFrequency() const
{
    if (const std::optional<qint32> lowest = LowestSwrFrequency())
        return *lowest;
    return qint32((qint64(FSettings.range_start) + FSettings.range_stop) / 2);
}

std::optional<qint32> TTuneLauncher::LowestSwrFrequency() const
{
    return NewestTrackLowestSwrFreq(FGraph, FSettings.disp_mode, {FSettings.R_vis, FSettings.X_vis});
}

std::optional<qint32> TTuneLauncher::MarkerFrequency() const
{
    if (FGraph.Markers.empty())
        return std::nullopt;
    return RoundHalfEven(FGraph.Markers.back().X);
}

qint32 TTuneLauncher::CheckFrequency(const QString &text) const
{
    return CheckRange(text, text, QStringLiteral("1"), FAnalyzer.MaxFreq).Start;
}

} // namespace Vantrel
