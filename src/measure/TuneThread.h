// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalibrationData.h"
#include "Conversions.h"
#include "WorkerRun.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Vantrel {

// Readings per "r 0 N" burst. At 9600 baud a reading line of a four-digit
// count takes 5 bytes (6 with CR LF), so 15 of them take 78 (94) ms: the
// display updates more than 10 times a second, and the gap between bursts
// costs only a few per cent of the line.
inline constexpr qint32 kTuneBurst = 15;

// One update of the tune measurement: a burst at one frequency, averaged.
struct TTuneReading
{
    qint32 Freq = 0;       // Hz
    int Count = 0;         // readings averaged
    double MeanCount = 0;  // their mean detector count
    double RL = 0;         // dB, mean return loss of the burst
    double SWR = 10;       // of RL
    bool HasRX = false;    // R and |X| were measured with this update
    double RLSeries = 0;   // dB, mean return loss with the series resistor
    TRX RX;
};

// Mean return loss in dB of a burst of readings at freq. An empty burst
// raises kInvalidCount.
double BurstReturnLoss(const TCalibrationData &cb, qint32 freq, const std::vector<qint32> &values);

// The tune measurement's worker: measures one frequency again and again,
// "f" once per change of frequency, then "r 0 kTuneBurst" bursts, back to
// back (CmdBursts) so that the line never idles; with R/X wanted each update
// also takes the series-resistor burst ("z1", the settling pause, "r", "z0"). It holds the analyzer (TExchange) for its whole run, so
// every other exchange is refused with the busy error meanwhile.
// Created, started and stopped on the UI thread, which must keep running its
// event loop (it delivers the serial data); NewReading and Finished arrive
// there queued.
class TTuneThread : public QObject
{
    Q_OBJECT
public:
    TTuneThread(const TCalibrationData &cb, qint32 freq, bool withRX, QObject *parent = nullptr);
    // Stops the worker first if it still runs.
    ~TTuneThread() override;

    // Any thread; the next burst is at the new frequency.
    void SetFrequency(qint32 freq) { FFreq = freq; }
    qint32 Frequency() const { return FFreq; }
    // Any thread; from the next update on.
    void SetWithRX(bool on) { FWithRX = on; }
    bool WithRX() const { return FWithRX; }

    void Start();
    // Ends the worker and waits for it, processing UI events. The bursts
    // already asked for still read their replies (the analyzer cannot be
    // interrupted: at most a burst and the look-ahead), but are not reported; a settling pause ends at
    // once, with "z0". Returns the error that ended the worker, if any.
    QString Stop();
    bool Ended() const { return FRun.Ended(); }

signals:
    void NewReading(const Vantrel::TTuneReading &reading);
    // Once, when the worker has ended (by itself or after Stop); the text is
    // the error that ended it, empty after a stop.
    void Finished(const QString &error);

private:
    void Execute();
    void MeasureWithRX(qint32 freq);
    std::vector<qint32> Burst();
    TTuneReading PlainReading(qint32 freq, const std::vector<qint32> &values) const;
    // Sleeps ms unless a stop comes first; false after a stop.
    bool PauseUnlessStopped(int ms);

    const TCalibrationData FCb;
    std::atomic<qint32> FFreq;
    std::atomic<bool> FWithRX;
    std::atomic<bool> FStopping{false};
    std::mutex FStopLock;
    std::condition_variable FStopCond;
    TWorkerRun FRun; // last: goes first, after the worker has been stopped
};

} // namespace Vantrel

Q_DECLARE_METATYPE(Vantrel::TTuneReading)
