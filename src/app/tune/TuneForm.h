// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SwrHistory.h"
#include "ToneGenerator.h"
#include "TonePlayer.h"
#include "TuneThread.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace Vantrel {

class TStripChart;
class TSwrBar;

inline constexpr qint32 kTuneSteps[] = {1000, 10000, 100000}; // Hz, the step list

// The tune window: the readings of one frequency in digits readable from a
// few metres (they scale with the window; F11 full screen), a bar and a
// one-minute strip chart of SWR, the frequency controls (typed, + and - and
// the wheel by the chosen step, the newest track's lowest SWR, a marker) and
// the tone (M on/off, volume). Escape or closing stops the attached worker.
class TTuneForm : public QWidget
{
    Q_OBJECT
public:
    // audio: where the tone plays; none (a null device) leaves it silent.
    explicit TTuneForm(const QAudioDevice &audio, QWidget *parent = nullptr);
    ~TTuneForm() override;

    // What the main window provides. CheckFrequency turns a typed text (Hz)
    // into a frequency or throws its one-line error (the analyzer's limits,
    // the range box's checks); without it a positive decimal number is taken.
    std::function<qint32(const QString &text)> CheckFrequency;
    // The frequencies behind "Lowest SWR" and "Marker"; none: there is none.
    std::function<std::optional<qint32>()> LowestSwrFrequency;
    std::function<std::optional<qint32>()> MarkerFrequency;
    // The uncertainty of a reading's SWR from one count of the detector,
    // shown as "± u" beside it; nothing is shown while this is empty or
    // gives none.
    std::function<std::optional<double>(const TTuneReading &)> SwrUncertainty;

    // Takes the worker's readings and frequency, sends it every new
    // frequency and the R/X choice, and stops it when the window closes.
    void Attach(TTuneThread *worker);

    // Through CheckFrequency; false (and the error shown) when refused.
    bool SetFrequency(qint32 hz);
    bool SetFrequencyText(const QString &text);
    qint32 Frequency() const { return FFreq; }
    void SetStep(qint32 hz);
    qint32 Step() const;
    void StepBy(int steps);
    // R and |X| shown (and measured).
    void SetShowRX(bool on);
    void ToggleTone();

    void ShowReading(const TTuneReading &r);

    TToneGenerator &Tone() { return FGen; }
    const TSwrHistory &History() const { return FHistory; }

signals:
    void FrequencyChanged(qint32 hz);

protected:
    void resizeEvent(QResizeEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void closeEvent(QCloseEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void FitFonts();
    void ShowMessage(const QString &text);
    void TakeFrequency(const std::function<std::optional<qint32>()> &source, const QString &none);

    TToneGenerator FGen;
    TTonePlayer FPlayer;
    TSwrHistory FHistory;
    QElapsedTimer FClock;
    QPointer<TTuneThread> FWorker;
    qint32 FFreq = 7100000;
    bool FShowRX = false;
    int FWheelRest = 0; // wheel angle not yet a whole step

    QLineEdit *FFreqEdit = nullptr;
    QComboBox *FStepBox = nullptr;
    QLabel *FFreqLabel = nullptr;
    QLabel *FSwrLabel = nullptr;
    QLabel *FRlLabel = nullptr;
    QLabel *FRLabel = nullptr;
    QLabel *FXLabel = nullptr;
    QLabel *FMessage = nullptr;
    QLabel *FToneNote = nullptr;
    QLabel *FRxNote = nullptr;
    QCheckBox *FToneBox = nullptr;
    QSlider *FVolume = nullptr;
    TSwrBar *FBar = nullptr;
    TStripChart *FChart = nullptr;
};

} // namespace Vantrel
