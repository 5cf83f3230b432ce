// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AnalyzerConnection.h"
#include "AppFiles.h"
#include "AppSettings.h"
#include "CalibrationData.h"
#include "CalibrationForm.h"
#include "Journal.h"
#include "PortComboBox.h"
#include "Reconnect.h"
#include "ReferencesPanel.h"
#include "SimLoadForm.h"
#include "SweepController.h"
#include "SweepRecorder.h"
#include "TrackLayout.h"
#include "TrackReadings.h"
#include "TracksForm.h"
#include "TuneLauncher.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSerialPort;
class QTabWidget;
class QToolButton;
class TFreqDigitEditor;
class TFreqRangeBox;
class TfrmAbout;
class TGraphM;
class TReconnectNotice;
namespace Vantrel {
class TUncertaintyBand;
}

// The main window: port and analyzer identification, sweep range and display
// mode, tracks, single sweeps and the graph with its tool buttons. It wires
// its controls to the units that do the work; the controls are made, wired
// and placed in MainFormControls.cpp.
//
// Its sweep controller says when the analyzer is busy (a sweep or the
// identification waits for it, or the repeat mode runs): IsBusy() is then
// true, and the commands that would start another exchange or change the
// curves are disabled, and refused should one be reached anyway.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kSimulatorEntry = Vantrel::TAnalyzerConnection::kSimulatorEntry;
    // The notice over the graph while a stopped sweep's reply still comes.
    static inline const QString kStoppedNotice = QStringLiteral(
        "Sweep stopped: waiting for the analyzer to finish sending its readings (Close the port to stop waiting)");
    static inline const QString kNextWaitsNotice =
        QStringLiteral("Sweep stopped: the next measurement starts when the analyzer has finished sending");

    explicit TMainForm(const Vantrel::TAppFiles &files = Vantrel::TAppFiles::BesideExecutable(),
                       QWidget *parent = nullptr);
    ~TMainForm() override;

    // Shows an error's one-line message; an error box unless replaced.
    std::function<void(const QString &)> OnError;

    // The analyzer: its port or the simulator, MaxFreq and Lite.
    Vantrel::TAnalyzerConnection Analyzer;
    Vantrel::TCalibrationData CbData;
    // What the settings file keeps; written whenever one of them changes.
    Vantrel::TAppSettings Settings;

    // The single sweep, the repeat mode and the busy state.
    Vantrel::TSweepController &Sweeps() const { return *FSweeps; }
    bool IsBusy() const { return FSweeps->IsBusy(); }
    // Where the tracks' curves lie, as the settings show R and X.
    Vantrel::TTrackLayout Layout() const { return {Settings.R_vis, Settings.X_vis}; }
    // The raw readings behind the tracks (query with *GraphM->Curves()).
    Vantrel::TTrackReadings &Readings() { return FReadings; }
    // "Show uncertainty": the band around the newest track's curves.
    Vantrel::TUncertaintyBand &Uncertainty() const { return *FUncertainty; }
    void AddGraph();
    // Escape: ends a single sweep within moments, keeping its points; the
    // analyzer's rest of the reply is dropped while it comes.
    void StopSweep();
    void UpdateTracks();

    TfrmTracks *TracksForm() const { return FTracks; }
    TfrmAbout *AboutForm() const { return FAbout; }
    TfrmSimLoad *SimLoadForm() const { return FSimLoad.get(); }
    TfrmCalibration *CalibrationForm() const { return FCalibration; }
    // "Tune" (its button and F5) and the tune window.
    Vantrel::TTuneLauncher &Tune() const { return *FTune; }
    Vantrel::TReconnect &Reconnect() const { return *FReconnect; }
    // The sweep journal, beside the settings file.
    Vantrel::TJournal *Journal() const { return FJournal.get(); }
    // Reference tracks, "Open data…" and the history window.
    Vantrel::TReferencesPanel &References() const { return *FReferences; }

    // Event handlers, public so that the whole window can be driven headless.
    void OpenClick();           // "Open" / "Close"
    // Chooses name in the port list and opens it (the command line's --port).
    void OpenPortNamed(const QString &name);
    void RunClick();
    void NewClick();
    void btnClearAllClick();
    void btnKeepLastClick();
    void ViewToRangeClick();
    void ClearMarkersClick();
    void SaveImageClick();
    void SaveDataClick();       // the visible tracks as CSV
    void AboutClick();
    void NavigatorClick();
    void InfoClick();           // the " SWR <= 2 " box
    void StatCloseClick();      // its "x"
    void GraphMMouseMove(QPoint pos);
    void GraphMMarkerGetText(int index, QString &text);
    void ZoomFullClick();
    void ZoomAutoClick();
    void EditTracksClick();
    void btnFreqRangeClick();
    void btnFreqRangeOKClick();
    void RangeCancelClick();
    void btnDispModeClick();
    void DispModeClick(Vantrel::TDispMode mode);
    void RCurveClick();
    void XCurveClick();
    void btnStartStopClick();
    void btnPauseClick();
    void btnTrackLimitClick();
    void TrackLimitClick(int limit);
    // The calibration dialog, modal to this window, on a copy of CbData;
    // "o" after it closes, and "x" when a saved calibration brought a new
    // crystal frequency.
    void CalibrationClick();

    // Controls.
    QLabel *portLabel;
    TPortComboBox *portComboBox;
    QPushButton *openButton;
    QPushButton *btnFreqRange;
    QPushButton *btnDispMode;
    QTabWidget *modePages;      // "Manual" and "Repeat"
    QPushButton *runButton, *newButton, *detailsButton, *btnClearAll, *infoButton, *btnKeepLast,
        *clearMarkersButton, *viewToRangeButton;
    QPushButton *btnStartStop, *btnPause, *btnTrackLimit;
    QPushButton *aboutButton;
    QPushButton *calibrationButton;
    TGraphM *GraphM;
    QFrame *cursorPanel;
    QLabel *lbCurPos;
    QLabel *drainLabel;         // shown while the analyzer finishes a stopped sweep
    TReconnectNotice *reconnectNotice; // while an unplugged analyzer is waited for
    QFrame *toolPanel;
    QToolButton *navigatorButton, *zoomFullButton, *zoomAutoButton, *editTracksButton, *saveImageButton,
        *saveDataButton;
    TFreqRangeBox *gbFreqRange;
    TFreqDigitEditor *pnFreqEdit;  // under the range box's start and stop edits
    QGroupBox *gbStat;
    QLabel *lbStat;
    QToolButton *statCloseButton;
    QMenu *DispPopupMenu;
    QAction *swrAction, *gammaAction, *returnLossAction, *rCurveAction, *xCurveAction;
    QMenu *TrackLimitPopupMenu;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateWindows();
    void ConnectControls();
    void PlaceAnchored();
    void FillPortList(const QString &savedPort);
    void UpdateCommandStates();
    void SaveSettings() { Settings.Save(FFiles.Settings); }
    void ApplyDispMode();
    void UpdateRangeCaption();
    void HideRangeBox();
    // The range to sweep: captioned and saved.
    void TakeRange(qint32 start, qint32 stop, qint32 points);
    void UpdateTrackLimitCaption();
    void UpdateConnectionState();
    void ClearAll();
    void OpenAnalyzer(const QString &name);
    void ClosePortAndSimulator();
    void ConnectSweeps();
    void BusyChanged(bool exchanging);
    // One single sweep into the newest track, after prepare has readied it.
    void Single(Vantrel::TSingleSweep command, const std::function<void()> &prepare);
    QPushButton *SweepButton(Vantrel::TSingleSweep command) const;
    Vantrel::TRepeatStart PrepareRepeat();
    void RepeatEnded(const QString &error);
    void ShowDraining(Vantrel::TDrainNotice notice);
    void ShowBesideGraph(QWidget *tool, int leftOf);
    void TakeCalibration(const Vantrel::TCalibrationData &cb);
    void SetCurveShown(bool &field, bool shown); // the R and X menu entries
    // Runs a handler, showing its error in the error box.
    void Guarded(const std::function<void()> &handler);

    Vantrel::TAppFiles FFiles;
    // Shared only so that its type may stay incomplete here.
    std::unique_ptr<Vantrel::TJournal> FJournal;
    std::unique_ptr<Vantrel::TReferencesPanel> FReferences; // uses the journal
    QSerialPort *FPort;
    std::unique_ptr<Vantrel::TSweepController> FSweeps;
    Vantrel::TReconnect *FReconnect; // a child: goes after FSweeps
    Vantrel::TTrackReadings FReadings;
    std::unique_ptr<Vantrel::TSweepRecorder> FRecorder; // after FSweeps and FReadings: goes first
    Vantrel::TUncertaintyBand *FUncertainty;
    QPointer<TfrmTracks> FTracks;
    std::unique_ptr<TfrmSimLoad> FSimLoad;
    QPointer<TfrmCalibration> FCalibration;
    TfrmAbout *FAbout;
    Vantrel::TTuneLauncher *FTune; // a child of this window
    // The focus when the analyzer became busy, and where disabling the
    // commands moved it: it goes back afterwards.
    QPointer<QWidget> FFocus, FMovedTo;
};
