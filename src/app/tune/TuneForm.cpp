// SPDX-License-Identifier: GPL-3.0-or-later
#include "TuneForm.h"

#include "StripChart.h"
#include "SwrBar.h"
#include "TonePitch.h"
#include "TuneTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <stdexcept>

namespace Vantrel {

namespace {

// Runs the tune window. The frequency box, the step buttons, the keys and the wheel all reach
// SetFrequencyText. It checks the text with CheckFrequency when that is set, otherwise with
// DecimalHz. A new value goes to the attached worker and out through FrequencyChanged. Attach
// connects a TTuneThread whose NewReading feeds ShowReading, which updates the labels, the bar,
// the strip chart's history and the tone's pitch, and drops readings taken at another frequency.
// Closing the window or destroying it stops a worker that is still running; closing also turns the
// tone off.
QLabel *BigLabel(const QString &name, Qt::Alignment align = Qt::AlignCenter)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    l->setAlignment(align);
    return l;
}

// Takes a trimmed decimal integer only: "12.5", 0, negatives and values beyond int's range all
// throw, and SetFrequencyText catches the throw.
qint32 DecimalHz(const QString &text)
{
    bool ok = false;
    const int hz = text.trimmed().toInt(&ok);
    if (!ok || hz <= 0)
        throw std::runtime_error("Not a frequency in Hz: " + text.toStdString());
    return hz;
}

} // namespace

TTuneForm::TTuneForm(const QAudioDevice &audio, QWidget *parent)
    : QWidget(parent), FPlayer(FGen, audio)
{
    setWindowTitle(tr("Tune"));
    // Started before any reading arrives; the history and the chart both measure time from this
    // one clock.
    FClock.start();
    FGen.SetPitch(TonePitch(kSWRCap));
    BuildControls();
    // The player's messages appear in the tone note next to the volume slider.
    FPlayer.OnMessage = [this](const QString &m) {
        FToneNote->setText(m);
        FToneNote->show();
    };
    // Fills the label and the box from FFreq; the text parses back to the same value, so
    // FrequencyChanged is not emitted.
    SetFrequency(FFreq);
    resize(1000, 640);
}

TTuneForm::~TTuneForm()
{
    // Stops a worker that is still running before the window goes away.
    if (FWorker && !FWorker->Ended())
        FWorker->Stop();
}

void TTuneForm::BuildControls()
{
    FFreqEdit = new QLineEdit;
    FFreqEdit->setObjectName(QStringLiteral("freqEdit"));
    FFreqEdit->setPlaceholderText(tr("Hz"));
    connect(FFreqEdit, &QLineEdit::returnPressed, this, [this] { SetFrequencyText(FFreqEdit->text()); });
    // The filter below lets the step and tone keys reach the window's shortcuts while the box has
    // focus.
    FFreqEdit->installEventFilter(this); // leaves the window's keys to the window
    FStepBox = new QComboBox;
    FStepBox->setObjectName(QStringLiteral("step"));
    // Each step's Hz value is stored as item data and labelled in whole kHz by integer division.
    for (qint32 s : kTuneSteps)
        FStepBox->addItem(tr("%1 kHz").arg(s / 1000), s);
    // The second step in the list is the default.
    FStepBox->setCurrentIndex(1);
    FStepBox->setFocusPolicy(Qt::NoFocus); // the wheel steps the frequency, not the list
    auto *down = new QToolButton;
    down->setText(QStringLiteral("\u2212"));
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
    auto *up = new QToolButton;
    up->setText(QStringLiteral("+"));
    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    auto *lowest = new QPushButton(tr("Lowest SWR"));
    lowest->setObjectName(QStringLiteral("lowest"));
    lowest->setToolTip(tr("The frequency of the newest track's lowest SWR"));
    // The callback may be unset, and TakeFrequency then shows the message instead.
    connect(lowest, &QPushButton::clicked, this,
            [this] { TakeFrequency(LowestSwrFrequency, tr("No track to take the lowest SWR from")); });
    auto *marker = new QPushButton(tr("Marker"));
    marker->setObjectName(QStringLiteral("marker"));
    marker->setToolTip(tr("The frequency of the graph's marker"));
    connect(marker, &QPushButton::clicked, this, [this] { TakeFrequency(MarkerFrequency, tr("No marker")); });

    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(tr("Frequency, Hz:")));
    controls->addWidget(FFreqEdit);
    controls->addWidget(new QLabel(tr("Step:")));
    controls->addWidget(FStepBox);
    controls->addWidget(down);
    controls->addWidget(up);
    controls->addWidget(lowest);
    controls->addWidget(marker);
    controls->addStretch();

    FFreqLabel = BigLabel(QStringLiteral("freq"));
    FSwrLabel = BigLabel(QStringLiteral("swr"));
    FSwrLabel->setText(QStringLiteral("\u2014"));
    FRlLabel = BigLabel(QStringLiteral("rl"));
    FRLabel = BigLabel(QStringLiteral("r"));
    FXLabel = BigLabel(QStringLiteral("x"));
    FRLabel->hide();
    FXLabel->hide();
    auto *values = new QHBoxLayout;
    values->addWidget(FRlLabel);
    values->addWidget(FRLabel);
    values->addWidget(FXLabel);

    FBar = new TSwrBar;
    FChart = new TStripChart(FHistory);

    FToneBox = new QCheckBox(tr("Tone (M)"));
    FToneBox->setObjectName(QStringLiteral("tone"));
    FToneBox->setFocusPolicy(Qt::NoFocus);
    connect(FToneBox, &QCheckBox::clicked, this, [this] { ToggleTone(); });
    FVolume = new QSlider(Qt::Horizontal);
    FVolume->setObjectName(QStringLiteral("volume"));
    FVolume->setRange(0, 100);
    FVolume->setValue(int(FGen.Volume() * 100));
    FVolume->setMaximumWidth(200);
    FVolume->setFocusPolicy(Qt::NoFocus);
    connect(FVolume, &QSlider::valueChanged, this, [this](int v) { FGen.SetVolume(v / 100.0); });
    FToneNote = new QLabel;
    FToneNote->setObjectName(QStringLiteral("toneNote"));
    FToneNote->hide();
    FRxNote = new QLabel(tr("R and |X| take a second burst through the series resistor: updates are slower"));
    FRxNote->setObjectName(QStringLiteral("rxNote"));
    FRxNote->hide();
    FMessage = new QLabel;
    FMessage->setObjectName(QStringLiteral("message"));
    auto *status = new QHBoxLayout;
    status->addWidget(FToneBox);
    status->addWidget(new QLabel(tr("Volume")));
    status->addWidget(FVolume);
    status->addWidget(FToneNote);
    status->addWidget(FRxNote);
    status->addWidget(FMessage, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(FFreqLabel);
    layout->addWidget(FSwrLabel, 3);
    layout->addLayout(values, 1);
    layout->addWidget(FBar);
    layout->addWidget(FChart, 2);
    layout->addLayout(status);

    // Window-wide keys, also while the frequency box has the focus (it
    // takes digits only).
    auto key = [this](const QKeySequence &k, const std::function<void()> &action) {
        // Each shortcut is a child of the window, so it works wherever focus is inside it.
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_Plus), [this] { StepBy(1); });
    // The key that gives "+" with Shift, so stepping up needs no Shift.
    key(QKeySequence(Qt::Key_Equal), [this] { StepBy(1); }); // + without Shift
    key(QKeySequence(Qt::Key_Minus), [this] { StepBy(-1); });
    key(QKeySequence(Qt::Key_M), [this] { ToggleTone(); });
    key(QKeySequence(Qt::Key_F11), [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void TTuneForm::FitFonts()
{
    // 72 pt and more for the SWR on a 1366 x 768 screen; the rest in
    // proportion. Limited by the width too, so "1.42 ± 0.02" always fits.
    const double swrPt = std::max(12.0, std::min(height() / 8.0, width() / 14.0));
    // At the default 1000 x 640 size, swrPt is min(80, 71.4) = 71.4, which makes the frequency
    // 32.1 pt and the other values 28.6 pt; 12 pt is the floor.
    auto sized = [](QLabel *l, double pt, bool bold) {
        QFont f = l->font();
        f.setPointSizeF(pt);
        f.setBold(bold);
        l->setFont(f);
    };
    sized(FSwrLabel, swrPt, true);
    sized(FFreqLabel, swrPt * 0.45, false);
    sized(FRlLabel, swrPt * 0.4, false);
    sized(FRLabel, swrPt * 0.4, false);
    sized(FXLabel, swrPt * 0.4, false);
}

void TTuneForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FitFonts();
}

void TTuneForm::wheelEvent(QWheelEvent *e)
{
    // Wheel deltas add up, and one step is taken per 120 units, with the remainder kept. Three
    // 40-unit events give one step on the third; -130 gives -1, keeping -10.
    FWheelRest += e->angleDelta().y();
    const int steps = FWheelRest / 120;
    FWheelRest -= steps * 120;
    if (steps != 0)
        StepBy(steps);
    // Accepted even without a whole step, so the wheel never reaches the parent.
    e->accept();
}

bool TTuneForm::eventFilter(QObject *watched, QEvent *event)
{
    // A line edit claims every printable key before the shortcuts see it:
    // the step and tone keys stay the window's while a frequency is typed.
    if (watched == FFreqEdit && event->type() == QEvent::ShortcutOverride) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus:
        case Qt::Key_M:
            // Ignoring the override means the line edit does not claim the key, so the window's
            // shortcut fires; returning true keeps the event from the edit.
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTuneForm::closeEvent(QCloseEvent *e)
{
    // Closing stops the worker, turns the tone off, stops the player and unchecks the box.
    if (FWorker && !FWorker->Ended())
        FWorker->Stop();
    FGen.SetOn(false);
    FPlayer.Stop();
    FToneBox->setChecked(false);
    e->accept();
}

void TTuneForm::Attach(TTuneThread *worker)
{
    FWorker = worker;
    // Takes the worker's frequency without emitting FrequencyChanged.
    FFreq = worker->Frequency();
    FFreqLabel->setText(FreqText(FFreq));
    FFreqEdit->setText(QString::number(FFreq));
    // The worker starts with the window's current R and X setting.
    worker->SetWithRX(FShowRX);
    connect(worker, &TTuneThread::NewReading, this, &TTuneForm::ShowReading);
    // An empty error means the worker ended normally, and nothing is shown.
    connect(worker, &TTuneThread::Finished, this, [this](const QString &error) {
        if (!error.isEmpty())
            ShowMessage(error);
    });
}

bool TTuneForm::SetFrequencyText(const QString &text)
{
    try {
        // Either check throws on text it rejects; the throw skips everything else in the try
        // block.
        const qint32 hz = CheckFrequency ? CheckFrequency(text) : DecimalHz(text);
        ShowMessage(QString());
        // Only a new value reaches the worker and the signal. The same value still rewrites the
        // box, which turns " 7100000 " into "7100000".
        if (hz != FFreq) {
            FFreq = hz;
            if (FWorker)
                FWorker->SetFrequency(hz);
            emit FrequencyChanged(hz);
        }
        FFreqLabel->setText(FreqText(FFreq));
        FFreqEdit->setText(QString::number(FFreq));
        return true;
    } catch (const std::exception &e) {
        // On failure FFreq stays as it was, and the box keeps the text that was typed.
        ShowMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TTuneForm::SetFrequency(qint32 hz)
{
    return SetFrequencyText(QString::number(hz));
}

void TTuneForm::SetStep(qint32 hz)
{
    const int i = FStepBox->findData(hz);
    if (i >= 0)
        FStepBox->setCurrentIndex(i);
}

qint32 TTuneForm::Step() const
{
    return FStepBox->currentData().toInt();
}

void TTuneForm::StepBy(int steps)
{
    // Computed in 64 bits so the sum cannot overflow. A result outside int's range, or 0 and
    // below, is refused when the text is parsed.
    const qint64 hz = qint64(FFreq) + qint64(steps) * Step();
    SetFrequencyText(QString::number(hz));
}

void TTuneForm::TakeFrequency(const std::function<std::optional<qint32>()> &source, const QString &none)
{
    // An unset source counts as having no frequency.
    const std::optional<qint32> hz = source ? source() : std::nullopt;
    if (hz)
        SetFrequency(*hz);
    else
        ShowMessage(none);
}

void TTuneForm::SetShowRX(bool on)
{
    // The hidden labels keep their last text, which shows again when they are turned back on.
    FShowRX = on;
    FRLabel->setVisible(on);
    FXLabel->setVisible(on);
    FRxNote->setVisible(on);
    if (FWorker)
        FWorker->SetWithRX(on);
}

void TTuneForm::ToggleTone()
{
    // The player is started only when the tone turns on; turning it off only switches the
    // generator off.
    FGen.SetOn(!FGen.On());
    if (FGen.On())
        FPlayer.Start();
    // Keeps the box in step when the M key toggles the tone.
    FToneBox->setChecked(FGen.On());
}

void TTuneForm::ShowMessage(const QString &text)
{
    FMessage->setText(text);
}

void TTuneForm::ShowReading(const TTuneReading &r)
{
    // A burst asked for before the frequency changed is not of this one.
    if (r.Freq != FFreq)
        return;
    // The uncertainty is optional; without the callback, the SWR is shown alone.
    const std::optional<double> u = SwrUncertainty ? SwrUncertainty(r) : std::nullopt;
    FSwrLabel->setText(SwrText(r.SWR, u));
    FRlLabel->setText(ReturnLossText(r.RL));
    if (r.HasRX) {
        // When capped, the R and |X| texts are marked as limits, based on the return loss and the
        // series-resistor reading.
        const bool capped = RXCapped(r.RL, r.RLSeries);
        FRLabel->setText(QStringLiteral("R ") + OhmText(r.RX.R, capped));
        FXLabel->setText(QStringLiteral("|X| ") + OhmText(r.RX.X, capped));
    }
    FBar->SetSwr(r.SWR);
    // The history and the chart's right edge both use FClock, so the newest reading plots at or
    // near the right edge.
    FHistory.Add(FClock.elapsed(), r.SWR);
    FChart->SetNow(FClock.elapsed());
    // The tone's pitch follows each new SWR.
    FGen.SetPitch(TonePitch(r.SWR));
}

} // namespace Vantrel
