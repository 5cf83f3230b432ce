// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls: how they are made, wired to the handlers,
// captioned, enabled and placed.
#include "MainForm.h"

#include "AboutForm.h"
#include "ButtonTabs.h"
#include "DispMode.h"
#include "FreqDigitEditor.h"
#include "FreqRangeBox.h"
#include "GraphReadout.h"
#include "IntervalText.h"
#include "NumberText.h"
#include "TracksForm.h"
#include "GraphM.h"
#include "PortComboBox.h"
#include "ProgressDlg.h"
#include "Reconnect.h"
#include "ReconnectNotice.h"
#include "UiFont.h"
#include "WindowPlacement.h"
#include "UncertaintyBand.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

using namespace Vantrel;

namespace {

// The width the top-right controls were placed for: PlaceAnchored subtracts it from the window's
// width to get their shift, and CreateControls opens the window at this width, so the first
// placement shifts them by 0.
constexpr int kDesignWidth = 1088;
// Wider than the 652 pixels the layout was drawn for: the fonts that stand
// in for Tahoma here are wider, and no caption may be cut.
constexpr int kPagesWidth = 700;
// kMargin is the space kept at the right and bottom edges by MinimumClientSize; kGap separates the
// mode pages, "Tune" and "About".
constexpr int kMargin = 8, kGap = 6;
// "Tune" stands in the tab row between the mode pages and "About".
constexpr int kTuneWidth = 70;

// Icons come from the application's current style, so they follow whatever style is set when each
// control is made.
QIcon StdIcon(QStyle::StandardPixmap p)
{
    return QApplication::style()->standardIcon(p);
}

// Buttons made with a null parent are meant for ButtonPage, whose layout adopts them; an empty
// hint leaves the button without a tooltip.
QPushButton *MakeButton(QWidget *parent, const QString &caption, QStyle::StandardPixmap icon,
                        const QString &hint = QString())
{
    auto *b = new QPushButton(StdIcon(icon), caption, parent);
    b->setToolTip(hint);
    b->setIconSize(QSize(14, 14));
    return b;
}

// Auto-raise keeps these tool buttons flat until the pointer is over them, as they sit on the
// white tool strip.
QToolButton *MakeToolButton(QWidget *parent, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setIcon(StdIcon(icon));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// The narrowest a button may get with its icon and its caption whole: the
// style's width for buttons with a caption is only a wish, given up in a
// narrow window. A sweep's own button reads "Stop" while it runs.
int WholeCaptionWidth(const QPushButton *b)
{
    // initFrom copies the button's state, direction and palette into the option, so the style
    // measures this very button.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.iconSize = b->iconSize();
    const QFontMetrics fm(b->font());
    // Room is kept for the wider of the caption and "Stop": "Run" is narrower than "Stop", so the
    // Run button is sized for "Stop" and does not grow or cut its caption when it turns into the
    // stop button.
    const int text = std::max(fm.horizontalAdvance(b->text()), fm.horizontalAdvance(QStringLiteral("Stop")));
    // Icon, QPushButton's 4 pixels between icon and caption, caption. Asked
    // without a caption, the style adds its margins but not its minimum.
    const QSize contents(b->iconSize().width() + 4 + text, b->height());
    // The style adds its bevel and margins around the given contents; the result's width is the
    // whole-caption width.
    return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, b).width();
}

// A page of the mode pages: its buttons in a row, 25 pixels high.
QWidget *ButtonPage(std::initializer_list<QPushButton *> buttons)
{
    // The page has no parent here; addTab takes it over. Adding each button to the row's layout
    // reparents it onto the page.
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(2, 4, 2, 2);
    row->setSpacing(3);
    for (QPushButton *b : buttons) {
        b->setFixedHeight(25);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // This minimum keeps the layout from squeezing a button below its whole caption when the
        // pages are narrowed by PlaceAnchored.
        b->setMinimumWidth(WholeCaptionWidth(b));
        row->addWidget(b);
    }
    // The trailing stretch takes the spare width, so the buttons stay packed at the left at their
    // preferred widths.
    row->addStretch();
    return page;
}

// The smallest window in which no control covers another: the mode pages'
// buttons whole left of "About" and "Calibration", the stopped sweep's note
// left of the tool strip, and the tool strip on the graph.
QSize MinimumClientSize(const TMainForm &f)
{
    // Reads geometries set by PlaceAnchored, so it must run after it. Example: with the pages'
    // minimum hint at 600, top = 285 + 600 + 6 + 70 + 6 + 89 = 1056, and the width becomes at
    // least 1064.
    const int top = f.modePages->x() + f.modePages->minimumSizeHint().width() + kGap + kTuneWidth + kGap +
                    f.aboutButton->width();
    // The drain note starts 70 pixels in; its width is the one adjustSize gave it, and the tool
    // strip (31 wide) must fit to its right.
    const int note = f.drainLabel->x() + f.drainLabel->width() + kGap + f.toolPanel->width();
    // The height keeps the tool strip whole: 97 + 338 + 8 = 443.
    return {std::max(top, note) + kMargin, f.toolPanel->y() + f.toolPanel->height() + kMargin};
}

} // namespace

// FSweeps must already exist: FTune and FReconnect take it by reference. GraphM is made before
// FTune, FReconnect's notice and the references panel, which all refer to it; PlaceAnchored comes
// last because it places FTune's button, lbStat and the others.
void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Vantrel"));
    setFont(UiFont(11));
    // A hidden widget's resize takes effect at once, so width() is 1088 when PlaceAnchored runs
    // below.
    resize(kDesignWidth, 589);

    portLabel = new QLabel(QStringLiteral("Port"), this);
    portLabel->move(8, 11);
    portComboBox = new TPortComboBox(this);
    // Wider than its 63 pixels of old: device paths are longer than "COM1".
    portComboBox->setGeometry(34, 8, 78, 21);

    openButton = MakeButton(this, QStringLiteral("Open"), QStyle::SP_DialogOpenButton);
    openButton->setGeometry(8, 39, 89, 25);
    // Its caption is left empty here; UpdateRangeCaption writes the range into it.
    btnFreqRange = MakeButton(this, QString(), QStyle::SP_FileDialogDetailedView, QStringLiteral("Frequency range"));
    btnFreqRange->setGeometry(116, 8, 163, 25);
    btnDispMode = MakeButton(this, QString(), QStyle::SP_FileDialogListView);
    btnDispMode->setGeometry(116, 39, 163, 25);

    modePages = new TButtonTabWidget(this);
    // Starts at kPagesWidth; PlaceAnchored narrows it when "Tune" and "About" need the room.
    modePages->setGeometry(285, 11, kPagesWidth, 60);
    modePages->setDocumentMode(true);
    // Made without a parent: ButtonPage lays them out on the "Manual" page.
    runButton = MakeButton(nullptr, QStringLiteral("Run"), QStyle::SP_MediaPlay, QStringLiteral("Run in current track"));
    newButton = MakeButton(nullptr, QStringLiteral("New"), QStyle::SP_FileDialogNewFolder, QStringLiteral("Run as new track"));
    detailsButton = MakeButton(nullptr, QStringLiteral("Details"), QStyle::SP_FileDialogContentsView,
                               QStringLiteral("Add extra points to current view"));
    detailsButton->setEnabled(false);
    btnClearAll = MakeButton(nullptr, QStringLiteral("Clear"), QStyle::SP_DialogResetButton, QStringLiteral("Delete all tracks"));
    infoButton = MakeButton(nullptr, QStringLiteral("Info"), QStyle::SP_MessageBoxInformation,
                            QStringLiteral("Show info about last track"));
    btnKeepLast = MakeButton(nullptr, QStringLiteral("Keep last"), QStyle::SP_TrashIcon,
                             QStringLiteral("Delete all tracks and keep only last"));
    clearMarkersButton = MakeButton(nullptr, QStringLiteral("Clear markers"), QStyle::SP_DialogDiscardButton,
                                    QStringLiteral("Clear markers"));
    viewToRangeButton = MakeButton(nullptr, QStringLiteral("View to range"), QStyle::SP_ArrowRight);
    modePages->addTab(ButtonPage({runButton, newButton, detailsButton, btnClearAll, infoButton, btnKeepLast,
                                  clearMarkersButton, viewToRangeButton}),
                      StdIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Manual"));

    btnStartStop = MakeButton(nullptr, QStringLiteral("Start"), QStyle::SP_MediaPlay);
    btnPause = MakeButton(nullptr, QStringLiteral("Pause"), QStyle::SP_MediaPause);
    btnPause->setCheckable(true);
    // The caption's 4 matches the limit entry CreateMenus checks at first; UpdateTrackLimitCaption
    // later writes Settings.track_limit.
    btnTrackLimit = MakeButton(nullptr, QStringLiteral("Tracks limit = 4"), QStyle::SP_FileDialogListView);
    modePages->addTab(ButtonPage({btnStartStop, btnPause, btnTrackLimit}), StdIcon(QStyle::SP_BrowserReload),
                      QStringLiteral("Repeat"));

    aboutButton = MakeButton(this, QStringLiteral("About"), QStyle::SP_MessageBoxQuestion);
    calibrationButton = MakeButton(this, QStringLiteral("Calibration"), QStyle::SP_ComputerIcon);

    GraphM = new TGraphM(this);
    // The tune launcher is made as soon as the graph exists; its button is placed and raised by
    // PlaceAnchored and enabled by UpdateCommandStates.
    FTune = new TTuneLauncher(*this, *FSweeps, *GraphM, Settings, CbData, Analyzer);
    // The starting view spans 1000000 to 30000000 on the frequency axis and 1 to 4 on the main
    // value axis.
    GraphM->SetMinXValue(1000000);
    GraphM->SetMaxXValue(30000000);
    GraphM->SetMinYValue(1);
    GraphM->SetMaxYValue(4);
    GraphM->SetMaxYRValue(100);
    GraphM->SetColorAxis(Qt::black);
    GraphM->SetColor(Qt::white);
    GraphM->SetColorGrid(QColor(0xC0, 0xC0, 0xC0));
    GraphM->SetGridX(true);
    GraphM->SetGridY(true);
    GraphM->SetStepScale(100);
    GraphM->SetDecimalHint(1);
    GraphM->SetPrecision(1);
    GraphM->SetShowTextScale(false);
    GraphM->SetScaleMode(smX);
    GraphM->SetShowHint(false); // the cursor readout names the point instead
    // Strong focus lets the graph take keyboard focus by both Tab and click.
    GraphM->setFocusPolicy(Qt::StrongFocus);

    cursorPanel = new QFrame(this);
    cursorPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cursorPanel->setAutoFillBackground(true); // it lies over the graph
    lbCurPos = new QLabel(cursorPanel);
    lbCurPos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbCurPos->setFont(UiFont(13, true));
    lbCurPos->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    // The label fills the 232 by 24 panel less the 2-pixel sunken frame on each side.
    lbCurPos->setGeometry(2, 2, 228, 20);

    // On reconnecting, the reconnect unit reopens the analyzer by name through OpenAnalyzer, the
    // same path as the port list.
    FReconnect = new TReconnect(Analyzer, *FSweeps, [this](const QString &name) { OpenAnalyzer(name); }, this);
    // A child of the graph, so it moves and resizes with it.
    reconnectNotice = new TReconnectNotice(*FReconnect, GraphM);
    // Made with the longer stopped-sweep text and sized to it before MinimumClientSize reads its
    // width; it stays hidden until ShowDraining shows it.
    drainLabel = new QLabel(kStoppedNotice, this);
    drainLabel->setStyleSheet(QStringLiteral("QLabel { background: #FFF3B0; border: 1px solid #C8A800; padding: 3px; }"));
    drainLabel->adjustSize();
    drainLabel->hide();

    toolPanel = new QFrame(this);
    toolPanel->setAutoFillBackground(true);
    toolPanel->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    navigatorButton = MakeToolButton(toolPanel, QStyle::SP_DesktopIcon, QStringLiteral("Navigator"));
    zoomFullButton = MakeToolButton(toolPanel, QStyle::SP_TitleBarNormalButton, QStringLiteral("Zoom 100%"));
    zoomAutoButton = MakeToolButton(toolPanel, QStyle::SP_TitleBarMaxButton, QStringLiteral("Zoom auto"));
    editTracksButton = MakeToolButton(toolPanel, QStyle::SP_FileDialogListView, QStringLiteral("Edit tracks"));
    saveImageButton = MakeToolButton(toolPanel, QStyle::SP_DialogSaveButton, QStringLiteral("Save image"));
    saveDataButton = MakeToolButton(toolPanel, QStyle::SP_FileIcon, QStringLiteral("Save data"));
    // Steps of 31 within a group of buttons, with wider steps after "Zoom auto" and "Edit tracks".
    const int tops[] = {8, 39, 70, 118, 164, 195};
    QToolButton *tools[] = {navigatorButton, zoomFullButton, zoomAutoButton, editTracksButton, saveImageButton,
                            saveDataButton};
    for (int i = 0; i < 6; ++i)
        tools[i]->setGeometry(3, tops[i], 25, 25);
    // The journal lives where the settings do.
    FReferences = std::make_unique<TReferencesPanel>(*GraphM, this, toolPanel, 241, FJournal.get(), [this] {
        return TReferencesPanel::TView{Settings.disp_mode, Settings.R_vis, Settings.X_vis};
    });
    // OnError is looked up when an error comes, not now, so a handler set after construction still
    // receives it.
    FReferences->OnError = [this](const QString &msg) { if (OnError) OnError(msg); };

    gbFreqRange = new TFreqRangeBox(this);
    pnFreqEdit = new TFreqDigitEditor(this);

    gbStat = new QGroupBox(QStringLiteral(" SWR <= 2 "), this);
    gbStat->setAutoFillBackground(true);
    lbStat = new QLabel(gbStat);
    // 146 by 152 is the least size; PlaceAnchored grows the height when wrapped text needs it.
    lbStat->setGeometry(8, 18, 146, 152);
    lbStat->setWordWrap(true);
    lbStat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statCloseButton = new QToolButton(gbStat);
    statCloseButton->setText(QStringLiteral("x"));
    statCloseButton->setAutoRaise(true);
    statCloseButton->setGeometry(143, 2, 17, 17);
    gbStat->hide();
    // Placement first, then the minimum size, which depends on the placed geometries.
    PlaceAnchored();
    setMinimumSize(MinimumClientSize(*this));
}

// The windows the main window opens: tracks, simulated load, calibration,
// About; and the keeper of its own size and position.
void TMainForm::CreateWindows()
{
    // The tracks window asks the sweep controller whether tracks are locked and routes its changes
    // through it, so it keeps the same busy rules as the main window.
    FTracks = new TfrmTracks(GraphM, this);
    FTracks->Locked = [this] { return FSweeps->TracksLocked(); };
    FTracks->Change = [this](const std::function<void()> &change) { return FSweeps->ChangeTracks(change); };
    FTracks->OnClear = [this] { btnClearAllClick(); };
    FTracks->OnKeepLast = [this] { btnKeepLastClick(); };
    // A window of its own without a parent; UpdateConnectionState does nothing with it until it
    // exists.
    FSimLoad = std::make_unique<TfrmSimLoad>();
    FCalibration = new TfrmCalibration(ProgressWindow(), this);
    // Window-modal: it blocks only this window, not the rest of the application.
    FCalibration->setWindowModality(Qt::WindowModal);
    // Messages the reconnect unit accounts for (an unplugged analyzer) are left to its notice
    // instead of an error box.
    FCalibration->OnError = [this](const QString &msg) { if (OnError && !FReconnect->Explains(msg)) OnError(msg); };
    FCalibration->OnSave = [this](const TCalibrationData &cb) { TakeCalibration(cb); };
    FAbout = new TfrmAbout(this);
    // Created with this window and the settings file; it is not kept in a member.
    new TWindowPlacement(*this, FFiles.Settings, [this](const QString &msg) { if (OnError) OnError(msg); });
}

void TMainForm::CreateMenus()
{
    DispPopupMenu = new QMenu(this);
    // A QActionGroup is exclusive by default, so exactly one display mode stays checked.
    auto *modes = new QActionGroup(DispPopupMenu);
    // Tag n fills the nth of these members; btnDispModeClick indexes the same three by the display
    // mode.
    QAction **entries[] = {&swrAction, &gammaAction, &returnLossAction};
    for (int tag = 0; tag < DispModeCount; ++tag) {
        QAction *a = DispPopupMenu->addAction(QString::fromLatin1(DispModeNames[tag]));
        a->setCheckable(true);
        a->setData(tag);
        modes->addAction(a);
        // The tag is captured by value, so each entry sends its own mode.
        connect(a, &QAction::triggered, this, [this, tag] { DispModeClick(TDispMode(tag)); });
        *entries[tag] = a;
    }
    DispPopupMenu->addSeparator();
    rCurveAction = DispPopupMenu->addAction(QStringLiteral("R"));
    rCurveAction->setCheckable(true);
    connect(rCurveAction, &QAction::triggered, this, &TMainForm::RCurveClick);
    xCurveAction = DispPopupMenu->addAction(QStringLiteral("X"));
    xCurveAction->setCheckable(true);
    connect(xCurveAction, &QAction::triggered, this, &TMainForm::XCurveClick);
    // The uncertainty band receives the menu after the modes and the R and X entries are in place,
    // and reads FReadings and the settings file.
    FUncertainty = new TUncertaintyBand(*GraphM, FReadings, *DispPopupMenu, FFiles.Settings, this);
    FUncertainty->OnError = [this](const QString &msg) { if (OnError) OnError(msg); };

    TrackLimitPopupMenu = new QMenu(this);
    auto *limits = new QActionGroup(TrackLimitPopupMenu);
    // Entry 4 starts checked to match the initial button caption; btnTrackLimitClick rechecks the
    // saved limit before each popup.
    for (int value : kTrackLimits) {
        QAction *a = TrackLimitPopupMenu->addAction(QString::number(value));
        a->setCheckable(true);
        a->setChecked(value == 4);
        a->setData(value);
        limits->addAction(a);
        connect(a, &QAction::triggered, this, [this, value] { TrackLimitClick(value); });
    }
}

// Example: at 1200 pixels wide, right = 112 and "About" sits at 1103; at the design width it sits
// at 991.
void TMainForm::PlaceAnchored()
{
    const int w = width(), h = height();
    const int right = w - kDesignWidth; // offset of the controls anchored top right
    aboutButton->setGeometry(991 + right, 8, 89, 25);
    // "Tune" sits just left of "About", so it moves with the right edge.
    FTune->Button()->setGeometry(aboutButton->x() - kGap - kTuneWidth, 8, kTuneWidth, 25);
    // Narrower, the mode pages give up their spare width to "Tune" and "About".
    const int pagesRoom = FTune->Button()->x() - kGap - modePages->x();
    // At the design width, "Tune" is at 915, so the room is 915 - 6 - 285 = 624 and the pages
    // shrink from 700 to 624, or to their minimum hint if that is larger; at 1200 wide the room is
    // 736 and they keep 700.
    modePages->resize(std::max(modePages->minimumSizeHint().width(), std::min(kPagesWidth, pagesRoom)), 60);
    calibrationButton->setGeometry(991 + right, 39, 89, 25);
    // The graph fills the window below the top rows with 8-pixel margins: 73 + 8 = 81 pixels of
    // height go to the top and bottom.
    GraphM->setGeometry(8, 73, w - 16, h - 81);
    cursorPanel->setGeometry(848 + right, 73, 232, 24);
    toolPanel->setGeometry(1049 + right, 97, 31, 338);
    // Its own size, taller only when the text needs it (the bandwidth lines).
    const int labelHeight = std::max(152, lbStat->heightForWidth(146));
    lbStat->resize(146, labelHeight);
    gbStat->setGeometry(880 + right, 103, 163, labelHeight + 23);
    // Anchored at the bottom left: its bottom edge stays 60 pixels above the window's.
    drainLabel->move(70, h - 60 - drainLabel->height());
    // Each raise goes over the one before, so the overlays lie over the graph and "Tune" ends up
    // topmost.
    cursorPanel->raise();
    toolPanel->raise();
    gbStat->raise();
    gbFreqRange->raise();
    pnFreqEdit->raise();
    FTune->Button()->raise();
}

void TMainForm::ShowBesideGraph(QWidget *tool, int leftOf)
{
    // Over the graph's top right, left of the tool strip (and leftOf pixels
    // further left), the first time; later where the user left it.
    if (!tool->property("placed").toBool()) {
        // The tool is a separate window, so the spot is mapped to screen coordinates. Example at
        // the design width: a 300-pixel tool with leftOf 0 goes to x = 1049 - 300 - 40 = 709
        // within this window.
        const QPoint at = mapToGlobal(QPoint(toolPanel->x() - tool->width() - 40 - leftOf, toolPanel->y() + 8));
        tool->move(at);
        // The dynamic property marks the first placement, so later calls leave the window where
        // the user moved it.
        tool->setProperty("placed", true);
    }
    tool->show();
    tool->raise();
}

void TMainForm::ConnectControls()
{
    connect(openButton, &QPushButton::clicked, this, &TMainForm::OpenClick);
    connect(runButton, &QPushButton::clicked, this, &TMainForm::RunClick);
    connect(newButton, &QPushButton::clicked, this, &TMainForm::NewClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TMainForm::btnClearAllClick);
    connect(btnKeepLast, &QPushButton::clicked, this, &TMainForm::btnKeepLastClick);
    connect(viewToRangeButton, &QPushButton::clicked, this, &TMainForm::ViewToRangeClick);
    connect(clearMarkersButton, &QPushButton::clicked, this, &TMainForm::ClearMarkersClick);
    connect(navigatorButton, &QToolButton::clicked, this, &TMainForm::NavigatorClick);
    connect(infoButton, &QPushButton::clicked, this, &TMainForm::InfoClick);
    connect(statCloseButton, &QToolButton::clicked, this, &TMainForm::StatCloseClick);
    // The graph reports through std::function fields rather than signals; the graph argument is
    // dropped.
    GraphM->OnMouseMove = [this](TGraphM *, QPoint pos) { GraphMMouseMove(pos); };
    GraphM->OnMarkerGetText = [this](TGraphM *, int index, QString &text) { GraphMMarkerGetText(index, text); };
    connect(zoomFullButton, &QToolButton::clicked, this, &TMainForm::ZoomFullClick);
    connect(zoomAutoButton, &QToolButton::clicked, this, &TMainForm::ZoomAutoClick);
    connect(editTracksButton, &QToolButton::clicked, this, &TMainForm::EditTracksClick);
    connect(btnFreqRange, &QPushButton::clicked, this, &TMainForm::btnFreqRangeClick);
    connect(gbFreqRange, &TFreqRangeBox::Accepted, this, &TMainForm::btnFreqRangeOKClick);
    connect(gbFreqRange, &TFreqRangeBox::Cancelled, this, &TMainForm::RangeCancelClick);
    connect(btnDispMode, &QPushButton::clicked, this, &TMainForm::btnDispModeClick);
    connect(btnTrackLimit, &QPushButton::clicked, this, &TMainForm::btnTrackLimitClick);
    connect(btnStartStop, &QPushButton::clicked, this, &TMainForm::btnStartStopClick);
    connect(btnPause, &QPushButton::clicked, this, &TMainForm::btnPauseClick);
    connect(saveImageButton, &QToolButton::clicked, this, &TMainForm::SaveImageClick);
    connect(saveDataButton, &QToolButton::clicked, this, &TMainForm::SaveDataClick);
    auto *saveData = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    saveData->setContext(Qt::WindowShortcut);
    connect(saveData, &QShortcut::activated, this, &TMainForm::SaveDataClick);
    connect(aboutButton, &QPushButton::clicked, this, &TMainForm::AboutClick);
    // One digit editor serves both the start and the stop edit of the range box.
    pnFreqEdit->Attach(gbFreqRange->edStartFreq);
    pnFreqEdit->Attach(gbFreqRange->edStopFreq);
    // Read on each call, so the maximum follows the identified analyzer.
    pnFreqEdit->MaxFreq = [this] { return Analyzer.MaxFreq; };
    // "Close" already while the analyzer identifies itself.
    Analyzer.OnPortOpened = [this] { UpdateConnectionState(); };
    connect(calibrationButton, &QPushButton::clicked, this, &TMainForm::CalibrationClick);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TMainForm::StopSweep);
    // Tuning counts as busy in UpdateCommandStates, so its start and end must refresh the states.
    connect(FSweeps.get(), &TSweepController::TuneStarted, this, &TMainForm::UpdateCommandStates);
    connect(FSweeps.get(), &TSweepController::TuneEnded, this, &TMainForm::UpdateCommandStates);
}

void TMainForm::FillPortList(const QString &savedPort)
{
    // Refill first, so that the saved port can be chosen from the fresh list.
    portComboBox->Refill();
    // A typed device path the system does not list shows as text.
    portComboBox->SelectPort(savedPort);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first; then the anchored controls follow the new size.
    PlaceAnchored();
}

void TMainForm::UpdateConnectionState()
{
    const bool open = Analyzer.IsOpen();
    openButton->setText(open ? QStringLiteral("Close") : QStringLiteral("Open"));
    // Only the closed state resets the title.
    if (!open)
        setWindowTitle(QStringLiteral("Vantrel"));
    // Analyzer.OnPortOpened may call this before CreateWindows has made the simulated-load window.
    if (!FSimLoad)
        return;
    FSimLoad->SetSimulator(open ? Analyzer.Simulator() : nullptr);
    if (open && Analyzer.Simulator()) // clear of the readout, the tool strip and the " SWR <= 2 " box
        ShowBesideWindow(*FSimLoad, *this, cursorPanel->geometry() | toolPanel->geometry() | gbStat->geometry());
    else
        FSimLoad->hide();
}

void TMainForm::UpdateTrackLimitCaption()
{
    btnTrackLimit->setText(QStringLiteral("Tracks limit = ") + QString::number(Settings.track_limit));
}

// Checks the entry for the saved limit first; if none matches, the checks are left as they were.
void TMainForm::btnTrackLimitClick()
{
    for (QAction *a : TrackLimitPopupMenu->actions())
        if (a->data().toInt() == Settings.track_limit) {
            a->setChecked(true);
            break;
        }
    // The popup opens under the button's bottom-left corner.
    TrackLimitPopupMenu->popup(btnTrackLimit->mapToGlobal(QPoint(0, btnTrackLimit->height())));
}

void TMainForm::BusyChanged(bool exchanging)
{
    // Disabling the focused button moves the focus on; it comes back
    // afterwards (unless the user has put it elsewhere meanwhile), so Space
    // or Enter repeats the command as before.
    if (exchanging) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The focus is noted before disabling, and where it went after, to tell later whether the
        // user moved it.
        FFocus = focusWidget();
        UpdateCommandStates();
        FMovedTo = focusWidget();
        return;
    }
    // Pairs with the override cursor set when the exchange began.
    QApplication::restoreOverrideCursor();
    UpdateCommandStates();
    // Focus returns only if the old widget still exists, is usable again and the focus is still
    // where disabling moved it.
    if (FFocus && FFocus->isEnabled() && FFocus->isVisible() && focusWidget() == FMovedTo)
        FFocus->setFocus();
}

QPushButton *TMainForm::SweepButton(TSingleSweep command) const
{
    // Any command other than Run maps to the New button.
    return command == TSingleSweep::Run ? runButton : newButton;
}

void TMainForm::ShowDraining(TDrainNotice notice)
{
    // The waiting text is the shorter one: the window's smallest size,
    // taken with the other, still fits it.
    drainLabel->setText(notice == TDrainNotice::NextWaits ? kNextWaitsNotice : kStoppedNotice);
    drainLabel->adjustSize();
    // None hides the note; its text is still set, to the stopped-sweep text.
    drainLabel->setVisible(notice != TDrainNotice::None);
    drainLabel->raise();
}

void TMainForm::UpdateRangeCaption()
{
    btnFreqRange->setText(GroupedHz(Settings.range_start) + QStringLiteral(" - ") +
                          GroupedHz(Settings.range_stop) + QStringLiteral(" Hz"));
}

void TMainForm::HideRangeBox()
{
    gbFreqRange->HideTo(btnFreqRange);
}

void TMainForm::btnDispModeClick()
{
    // While tracks are locked the menu does not open at all.
    if (FSweeps->TracksLocked())
        return;
    QAction *entries[] = {swrAction, gammaAction, returnLossAction};
    entries[int(Settings.disp_mode)]->setChecked(true);
    const bool lite = Analyzer.Lite;
    // Lite hides R, X and every separator in the menu, including any added by other units.
    for (QAction *a : DispPopupMenu->actions())
        if (a->isSeparator() || a == rCurveAction || a == xCurveAction)
            a->setVisible(!lite);
    // In Lite both entries are shown unchecked whatever the settings hold.
    rCurveAction->setChecked(Settings.R_vis && !lite);
    xCurveAction->setChecked(Settings.X_vis && !lite);
    DispPopupMenu->popup(btnDispMode->mapToGlobal(QPoint(0, btnDispMode->height())));
}

void TMainForm::UpdateCommandStates()
{
    // Example: with the repeat mode running between exchanges, idle is false, so "Open", "Run" and
    // the port list stay disabled, while tracks below is true and "Clear" stays usable.
    const bool idle = !FSweeps->Exchanging() && !FSweeps->Repeating() && !FSweeps->Tuning();
    for (QWidget *w : std::initializer_list<QWidget *>{openButton, runButton, newButton, calibrationButton,
                                                       portComboBox, FTune->Button()})
        w->setEnabled(idle);
    // The repeat mode takes these at its next cycle.
    const bool tracks = !FSweeps->Exchanging() && !FSweeps->Tuning();
    for (QWidget *w : std::initializer_list<QWidget *>{btnClearAll, btnKeepLast, btnDispMode})
        w->setEnabled(tracks);
    DispPopupMenu->setEnabled(tracks);
    // Enabled during the repeat mode, so that "Start" can stop it.
    btnStartStop->setEnabled(!FSweeps->Exchanging() && !FSweeps->Tuning());
    // The sweep's own button is its stop button.
    if (const auto sweep = FSweeps->Sweeping())
        SweepButton(*sweep)->setEnabled(true);
}
