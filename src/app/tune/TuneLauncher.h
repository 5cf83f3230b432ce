// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QPushButton;
class QWidget;
class TGraphM;

namespace Vantrel {

class TAnalyzerConnection;
class TSweepController;
class TTuneForm;
struct TAppSettings;
struct TCalibrationData;

// The main window's "Tune" command: its button and F5 open the tune window on
// a tune worker of the sweep controller, with the calibration in force and R
// and |X| measured when the main window shows R or X. The window's questions
// are answered from the main window's pieces: the range box's checks with the
// analyzer's top frequency, the newest track's lowest SWR, and the marker
// placed last. Closing the tune window or Escape (in either window) stops
// the worker and gives the other commands back.
class TTuneLauncher : public QObject
{
    Q_OBJECT
public:
    // window: the main window, which holds the button and the F5 key, and
    // parents the tune window. The references must outlive this object.
    TTuneLauncher(QWidget &window, TSweepController &sweeps, TGraphM &graph, const TAppSettings &settings,
                  const TCalibrationData &cb, const TAnalyzerConnection &analyzer);

    QPushButton *Button() const { return FButton; }
    // Null until the first "Tune".
    TTuneForm *Form() const;

    // "Tune": opens the window measuring; false when refused (the analyzer
    // is busy).
    bool Open();

    // The frequency the window opens at: the newest track's lowest SWR, else
    // the middle of the sweep range.
    qint32 StartFrequency() const;
    std::optional<qint32> LowestSwrFrequency() const;
    std::optional<qint32> MarkerFrequency() const;
    // A typed frequency in Hz through the range box's checks; throws their
    // one-line error.
    qint32 CheckFrequency(const QString &text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeForm();
    void TuneEnded(const QString &error);

    QWidget &FWindow;
    TSweepController &FSweeps;
    TGraphM &FGraph;
    const TAppSettings &FSettings;
    const TCalibrationData &FCb;
    const TAnalyzerConnection &FAnalyzer;
    QPushButton *FButton;
    QPointer<TTuneForm> FForm;
    bool FClosing = false; // the tune window is closing and stops the worker
};

} // namespace Vantrel
