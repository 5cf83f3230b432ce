// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include "AboutForm.h"
#include "AmateurBands.h"
#include "AnalyzerCommands.h"
#include "CursorReadout.h"
#include "DispMode.h"
#include "FreqRangeBox.h"
#include "GraphM.h"
#include "GraphReadout.h"
#include "NewestInfo.h"
#include "ProgressDlg.h"
#include "RangeCheck.h"
#include "RecordedData.h"
#include "RepeatTracks.h"
#include "SaveData.h"
#include "SaveImage.h"
#include "SerialLink.h"
#include "TrackSweep.h"
#include "Tracks.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSerialPort>

using namespace Vantrel;

// An empty journal path leaves FJournal null, and the recorder then records nowhere.
TMainForm::TMainForm(const TAppFiles &files, QWidget *parent)
    : QWidget(parent), FFiles(files),
      FJournal(files.Journal.isEmpty() ? std::unique_ptr<TJournal>() : std::make_unique<TJournal>(files.Journal)),
      FPort(new QSerialPort(this)), FSweeps(std::make_unique<TSweepController>())
{
    // This is where Guarded and RepeatEnded report errors: a critical box over the form.
    OnError = [this](const QString &msg) { QMessageBox::critical(this, QStringLiteral("Vantrel"), msg); };

    CreateControls();
    CreateMenus();
    ConnectControls();
    ConnectSweeps();
    // The recorder is created after CreateControls, because it puts its notice on GraphM and reads
    // its curves.
    FRecorder = std::make_unique<TSweepRecorder>(FJournal.get(), *FSweeps, FReadings, *GraphM, Analyzer);

    SetPort(FPort);
    // A missing calibration file is skipped without a message. A load that throws is reported
    // through Guarded.
    if (QFile::exists(FFiles.Calibration))
        Guarded([this] { CbData.LoadFromFile(FFiles.Calibration); });

    // Settings are loaded before the port list, the captions and the display mode, because all of
    // them read Settings.
    Settings = TAppSettings::Load(FFiles.Settings);
    FillPortList(Settings.port);
    UpdateRangeCaption();
    ApplyDispMode();
    UpdateTrackLimitCaption();

    CreateWindows();

    // A lost connection refreshes the button and the windows in the same way a manual close does.
    connect(&PortMonitor(), &TPortMonitor::ConnectionLost, this, &TMainForm::UpdateConnectionState);
    UpdateCommandStates();
}

TMainForm::~TMainForm()
{
    FSweeps.reset(); // stops the repeat mode's worker before the graph and the port go
    Analyzer.Close();
    SetPort(nullptr);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The sweep controller may refuse to close while work runs. It emits CloseDue later, which
    // ConnectSweeps connects to close().
    if (FSweeps->RequestClose())
        QWidget::closeEvent(event);
    else
        event->ignore();
}

void TMainForm::Guarded(const std::function<void()> &handler)
{
    try {
        // Handlers that may throw go through here, so an error becomes a box instead of reaching
        // the application's notify.
        handler();
    } catch (const std::exception &e) {
        // Errors that the reconnect logic accounts for are not shown again. Without OnError,
        // errors are dropped.
        if (OnError && !FReconnect->Explains(QString::fromUtf8(e.what())))
            OnError(QString::fromUtf8(e.what()));
    }
}

// ---- port and identification ------------------------------------------------

void TMainForm::OpenClick()
{
    // The port cannot be opened or closed while the form is busy.
    if (IsBusy())
        return;
    // A manual open or close ends any wait for a reconnect.
    FReconnect->EndWait();
    Guarded([this] {
        // The one button toggles: it closes the port when open, and otherwise opens the port
        // selected in the list.
        if (Analyzer.IsOpen())
            ClosePortAndSimulator();
        else
            OpenAnalyzer(portComboBox->CurrentPort());
    });
}

void TMainForm::OpenPortNamed(const QString &name)
{
    // Selects the named port in the list and then acts as a click, as main does for --port at
    // start.
    portComboBox->SelectPort(name);
    OpenClick();
}

void TMainForm::OpenAnalyzer(const QString &name)
{
    // The controller stays busy for the whole open, so no sweep can start while the port changes.
    TSweepController::TBusy busy(*FSweeps);
    ClosePortAndSimulator();
    // The button and the simulated-load window follow the port also when
    // the identification fails with the port open.
    const auto showState = qScopeGuard([this] { UpdateConnectionState(); });
    // Open throws when the port cannot be opened or identified. The settings and title below then
    // keep their old values, while the scope guard still updates the connection state.
    const TFirmwareId id = Analyzer.Open(name, CbData.XTalFreq);
    Settings.port = name;
    // With Lite set, the R and X curves are switched off in the settings.
    if (Analyzer.Lite) {
        Settings.R_vis = false;
        Settings.X_vis = false;
    }
    setWindowTitle(QStringLiteral("Vantrel [Firmware ") + id.Id + u']');
    SaveSettings();
}

void TMainForm::ClosePortAndSimulator()
{
    Analyzer.Close();
    UpdateConnectionState();
}

// ---- tracks -----------------------------------------------------------------

void TMainForm::UpdateTracks()
{
    // The tracks window may not exist yet.
    if (FTracks)
        FTracks->UpdateTracks();
}

void TMainForm::AddGraph()
{
    // The new track takes the current display mode and the R and X visibility from Settings.
    AddTrack(*GraphM->Curves(), Settings.disp_mode, Settings.R_vis, Settings.X_vis);
    UpdateTracks();
}

void TMainForm::ClearAll()
{
    ClearTracks(*GraphM);
    UpdateTracks();
}

void TMainForm::btnClearAllClick()
{
    // Clearing goes through ChangeTracks, as every track change in these button handlers does.
    FSweeps->ChangeTracks([this] { ClearAll(); });
}

void TMainForm::btnKeepLastClick()
{
    FSweeps->ChangeTracks([this] {
        KeepLastTrack(*GraphM->Curves(), Layout());
        UpdateTracks();
    });
}

void TMainForm::EditTracksClick()
{
    // Left of where the " SWR <= 2 " box opens.
    ShowBesideGraph(FTracks, gbStat->width() + 16);
}

void TMainForm::TrackLimitClick(int limit)
{
    // The limit is not saved to the file here. PrepareRepeat reads it when the repeat mode starts.
    Settings.track_limit = limit;
    UpdateTrackLimitCaption();
}

// ---- sweeps -----------------------------------------------------------------

void TMainForm::ConnectSweeps()
{
    connect(FSweeps.get(), &TSweepController::BusyChanged, this, &TMainForm::BusyChanged);
    connect(FSweeps.get(), &TSweepController::SweepStarted, this,
            [this](TSingleSweep command) { SweepButton(command)->setText(QStringLiteral("Stop")); });
    connect(FSweeps.get(), &TSweepController::SweepEnded, this, [this](TSingleSweep command) {
        SweepButton(command)->setText(command == TSingleSweep::Run ? QStringLiteral("Run") : QStringLiteral("New"));
    });
    connect(FSweeps.get(), &TSweepController::RepeatStarted, this, [this] {
        btnStartStop->setText(QStringLiteral("Stop"));
        UpdateCommandStates();
    });
    connect(FSweeps.get(), &TSweepController::RepeatEnded, this, &TMainForm::RepeatEnded);
    connect(FSweeps.get(), &TSweepController::DrainNoticeChanged, this, &TMainForm::ShowDraining);
    // Carries out a close that closeEvent put off.
    connect(FSweeps.get(), &TSweepController::CloseDue, this, &QWidget::close);
}

void TMainForm::Single(TSingleSweep command, const std::function<void()> &prepare)
{
    Guarded([&] {
        FSweeps->Single(command, [&](const std::function<bool()> &stopRequested) {
            prepare();
            // The range, points, mode and curves are read after prepare runs and are given to the
            // sweep as a fixed set. A range taken later therefore does not change a sweep already
            // running.
            const TSweepSettings s{Settings.range_start, Settings.range_stop, Settings.range_points,
                                   Settings.disp_mode,   Settings.R_vis,      Settings.X_vis};
            // FReadings is passed so the track's raw readings are kept for the recorder and for
            // Save data.
            MeasureTrack(*GraphM, CbData, s, stopRequested, &FReadings);
        });
    });
}

void TMainForm::StopSweep()
{
    FSweeps->Stop();
}

void TMainForm::RunClick()
{
    Single(TSingleSweep::Run, [this] {
        // Run reuses the run track, making it ready for the current display mode before measuring.
        ReadyRunTrack(*GraphM, Settings.disp_mode, Layout());
        UpdateTracks();
    });
}

void TMainForm::NewClick()
{
    // New adds a fresh track before measuring, using the mode and curves in force now.
    Single(TSingleSweep::New, [this] { AddGraph(); });
}

// ---- repeat mode ------------------------------------------------------------

void TMainForm::btnStartStopClick()
{
    // PrepareRepeat is handed over as a callback for the controller to build the repeat's start
    // state.
    Guarded([this] { FSweeps->StartStop([this] { return PrepareRepeat(); }); });
}

TRepeatStart TMainForm::PrepareRepeat()
{
    // The repeat mode starts on an empty graph, with the X axis set to the sweep range.
    ClearAll();
    GraphM->SetMinXValue(Settings.range_start);
    GraphM->SetMaxXValue(Settings.range_stop);
    auto tracks = std::make_unique<TRepeatGraphTracks>(
        *GraphM,
        [this] {
            AddGraph();
            return TCycleStart{Settings.disp_mode, Settings.R_vis, Settings.X_vis};
        },
        [this] { UpdateTracks(); }, &FReadings);
    // The calibration, range, points and track limit are copied into the start state now.
    return {std::move(tracks), CbData, Settings.range_start, Settings.range_stop, Settings.range_points,
            Settings.track_limit};
}

void TMainForm::RepeatEnded(const QString &error)
{
    btnStartStop->setText(QStringLiteral("Start"));
    UpdateCommandStates();
    // An empty error means the mode ended normally. Errors are filtered the same way Guarded
    // filters them.
    if (!error.isEmpty() && OnError && !FReconnect->Explains(error))
        OnError(error);
}

void TMainForm::btnPauseClick()
{
    FSweeps->SetPaused(btnPause->isChecked());
}

// ---- graph tool buttons -----------------------------------------------------

void TMainForm::ZoomFullClick()
{
    GraphM->SetScaleXY(100);
}

void TMainForm::ZoomAutoClick()
{
    GraphM->SetAutoScaleY();
}

void TMainForm::ClearMarkersClick()
{
    GraphM->ClearMarkers();
}

void TMainForm::SaveImageClick()
{
    Guarded([this] { SaveGraphImage(*GraphM, this); });
}

void TMainForm::SaveDataClick()
{
    // Saves only the recorded tracks that have a visible curve, and only those curves.
    Guarded([this] { SaveRecordedData(VisibleRecordings(FReadings, *GraphM->Curves()), this); });
}

void TMainForm::AboutClick()
{
    FAbout->exec();
}

void TMainForm::NavigatorClick()
{
    GraphM->SetNavigator(!GraphM->Navigator());
}

// ---- readout, marker texts and statistics ---------------------------------------

void TMainForm::GraphMMouseMove(QPoint pos)
{
    lbCurPos->setText(CursorReadout(*GraphM, pos, Settings.disp_mode, Settings.R_vis || Settings.X_vis));
}

void TMainForm::GraphMMarkerGetText(int index, QString &text)
{
    text = MarkerText(GraphM->Markers[size_t(index)], Settings.disp_mode);
}

void TMainForm::InfoClick()
{
    Guarded([this] {
        // A nullopt means there is no track to describe, and then nothing on the form changes.
        const std::optional<TTrackInfo> info = NewestTrackInfo(*GraphM, Settings.disp_mode, Layout(), FReadings);
        if (!info)
            return;
        // The info's markers are added to the markers already on the graph.
        for (const TGraphPoint &m : info->Markers)
            GraphM->AddMarker(m.X, m.Y);
        lbStat->setText(info->Text);
        PlaceAnchored();
        gbStat->show();
    });
}

void TMainForm::StatCloseClick()
{
    gbStat->hide();
}

// ---- range ------------------------------------------------------------------

void TMainForm::btnFreqRangeClick()
{
    // Toggles the range box. The bands are set again on each opening, since they depend on the
    // connected analyzer's MaxFreq.
    if (gbFreqRange->isHidden()) {
        gbFreqRange->SetBands(BandsUpTo(Analyzer.MaxFreq));
        // Opens just below the range button, filled with the current range and point count.
        gbFreqRange->ShowAt(QPoint(btnFreqRange->x(), btnFreqRange->y() + btnFreqRange->height()),
                            Settings.range_start, Settings.range_stop, Settings.range_points);
    } else {
        HideRangeBox();
    }
}

// Also during a sweep: a sweep under way keeps the range it started with.
void TMainForm::btnFreqRangeOKClick()
{
    Guarded([this] {
        // CheckRange throws on bad input. The box then stays open with the text as typed, and
        // Guarded shows the error.
        const TSweepRange r = CheckRange(gbFreqRange->edStartFreq->text(), gbFreqRange->edStopFreq->text(),
                                         gbFreqRange->edPoints->text(), Analyzer.MaxFreq);
        HideRangeBox();
        TakeRange(r.Start, r.Stop, r.Points);
    });
}

void TMainForm::TakeRange(qint32 start, qint32 stop, qint32 points)
{
    Settings.range_start = start;
    Settings.range_stop = stop;
    Settings.range_points = points;
    UpdateRangeCaption();
    SaveSettings();
}

void TMainForm::RangeCancelClick()
{
    HideRangeBox();
}

void TMainForm::ViewToRangeClick()
{
    Guarded([this] {
        // The graph's visible X range becomes the sweep range, rounded half to even, and the point
        // count is kept. For example, 7000000.5 becomes 7000000 and 7000001.5 becomes 7000002.
        TakeRange(RoundHalfEven(GraphM->scMinX), RoundHalfEven(GraphM->scMaxX), Settings.range_points);
        // Also updates the range box's fields, in case the box is open.
        gbFreqRange->edStartFreq->setText(QString::number(Settings.range_start));
        gbFreqRange->edStopFreq->setText(QString::number(Settings.range_stop));
    });
}

// ---- display mode -----------------------------------------------------------

void TMainForm::ApplyDispMode()
{
    // A display mode change clears every track, then sets the button caption and the left axis
    // range for the mode.
    ClearAll();
    btnDispMode->setText(DispModeCaption(Settings.disp_mode, Settings.R_vis, Settings.X_vis));
    const TValueRange left = DispModeLeftRange(Settings.disp_mode);
    GraphM->SetMinYValue(left.Min);
    GraphM->SetMaxYValue(left.Max);
    FReferences->ViewChanged();
}

void TMainForm::DispModeClick(TDispMode mode)
{
    // Mode values outside the valid set are ignored.
    if (!IsValidDispMode(int(mode)))
        return;
    Guarded([this, mode] {
        FSweeps->ChangeTracks([this, mode] {
            Settings.disp_mode = mode;
            ApplyDispMode();
            SaveSettings();
        });
    });
}

void TMainForm::RCurveClick()
{
    SetCurveShown(Settings.R_vis, rCurveAction->isChecked());
}

void TMainForm::XCurveClick()
{
    SetCurveShown(Settings.X_vis, xCurveAction->isChecked());
}

void TMainForm::SetCurveShown(bool &field, bool shown)
{
    Guarded([this, &field, shown] {
        FSweeps->ChangeTracks([this, &field, shown] {
            // field is a reference to Settings.R_vis or Settings.X_vis. It is saved before
            // ApplyDispMode clears the tracks and redraws the caption.
            field = shown;
            SaveSettings();
            ApplyDispMode();
        });
    });
}

// ---- calibration ------------------------------------------------------------

void TMainForm::CalibrationClick()
{
    // Calibration cannot start while the form is busy.
    if (IsBusy())
        return;
    Guarded([this] {
        // Keeps the old crystal frequency, to tell whether the dialog changed it.
        const qint32 xtal = CbData.XTalFreq;
        FCalibration->CbData = CbData;
        FCalibration->MaxFreq = Analyzer.MaxFreq;
        FCalibration->exec();
        // Out of the crystal-check mode however the dialog closed.
        CmdXtalCheckOff();
        // Sends the crystal frequency to the analyzer only when it changed and is positive.
        if (CbData.XTalFreq != xtal && CbData.XTalFreq > 0)
            CmdSetXtal(CbData.XTalFreq);
    });
}

// The file first: when it cannot be written the error keeps the dialog open
// with its measurements, and the calibration in force stays as it was.
void TMainForm::TakeCalibration(const TCalibrationData &cb)
{
    cb.SaveToFile(FFiles.Calibration);
    CbData = cb;
}
