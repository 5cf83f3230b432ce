// SPDX-License-Identifier: GPL-3.0-or-later
#include "TuneThread.h"

#include "AnalyzerCommands.h"
#include "ExchangeGuard.h"
#include "ReplyDrain.h"

#include <chrono>
#include <optional>
#include <stdexcept>

namespace Vantrel {

namespace {

constexpr int kSeriesRSettleMs = 100;

} // namespace

double BurstReturnLoss(const TCalibrationData &cb, qint32 freq, const std::vector<qint32> &values)
{
    if (values.empty())
        throw std::runtime_error(kInvalidCount);
    // The mean of the return losses, not of the counts: the same thing while
    // below the open level, but a count above it reads 0 dB, as in a sweep.
    double sum = 0;
    for (qint32 v : values)
        sum += cb.Cvt2RL(freq, v);
    return sum / double(values.size());
}

// FRun reports the worker's end by emitting Finished. FCb is a copy held by value, so the caller's
// calibration may change while the worker runs.
TTuneThread::TTuneThread(const TCalibrationData &cb, qint32 freq, bool withRX, QObject *parent)
    : QObject(parent), FCb(cb), FFreq(freq), FWithRX(withRX),
      FRun(*this, QStringLiteral("Unknown error in the tune worker"),
           [this](const QString &error) { emit Finished(error); })
{
}

// Without this stop, FRun's destructor would join a worker that keeps looping until FStopping is
// set.
TTuneThread::~TTuneThread()
{
    if (FRun.Running())
        Stop();
}

void TTuneThread::Start()
{
    FRun.Start([this] { Execute(); });
}

QString TTuneThread::Stop()
{
    {
        // The flag is set under FStopLock so that PauseUnlessStopped cannot check it, miss the
        // notify and then sleep the whole pause.
        std::lock_guard lock(FStopLock);
        FStopping = true;
    }
    FStopCond.notify_all();
    return FRun.Wait();
}

void TTuneThread::Execute()
{
    TExchange exchange;
    std::optional<qint32> sent;
    while (!FStopping) {
        // FFreq is read once per update, so the "f" sent and the reading emitted carry the same
        // frequency even if SetFrequency runs meanwhile.
        const qint32 freq = FFreq;
        // An empty optional differs from every frequency, so the first pass always sends "f".
        if (sent != freq) {
            CmdSetFreq(freq);
            sent = freq;
        }
        if (FWithRX) {
            MeasureWithRX(freq);
            continue;
        }
        // Back-to-back bursts as long as nothing changes; a new frequency
        // or R/X waits for the burst under way.
        CmdBursts(
            kTuneBurst, [&] { return !FStopping && FFreq == freq && !FWithRX; },
            [&](const std::vector<qint32> &values) {
                // Bursts that arrive after a stop are still read but not reported.
                if (!FStopping)
                    emit NewReading(PlainReading(freq, values));
            });
    }
}

std::vector<qint32> TTuneThread::Burst()
{
    std::vector<qint32> values;
    values.reserve(size_t(kTuneBurst));
    // A step of 0 makes the sweep read kTuneBurst times at the frequency last set.
    CmdSweep(0, kTuneBurst, [&](qint32, qint32 v) { values.push_back(v); });
    return values;
}

TTuneReading TTuneThread::PlainReading(qint32 freq, const std::vector<qint32> &values) const
{
    TTuneReading r;
    r.Freq = freq;
    r.Count = int(values.size());
    double sum = 0;
    for (qint32 v : values)
        sum += v;
    r.MeanCount = sum / r.Count;
    r.RL = BurstReturnLoss(FCb, freq, values);
    r.SWR = RLToSWR(r.RL);
    return r;
}

void TTuneThread::MeasureWithRX(qint32 freq)
{
    const std::vector<qint32> plain = Burst();
    // A stop during the plain burst ends the update before "z1" is sent.
    if (FStopping)
        return;
    TTuneReading r = PlainReading(freq, plain);
    CmdSeriesR(true);
    try {
        // After a stop in the pause no second burst is taken, but "z0" below is still sent and the
        // reading is not emitted.
        if (PauseUnlessStopped(kSeriesRSettleMs)) {
            r.RLSeries = BurstReturnLoss(FCb, freq, Burst());
            r.RX = CalcRX(r.RL, r.RLSeries);
            r.HasRX = true;
        }
    } catch (...) {
        // The resistor must not stay in series (see RunSweep).
        RunWhenQuiet([] { CmdSeriesR(false); });
        throw;
    }
    CmdSeriesR(false);
    if (!FStopping)
        emit NewReading(r);
}

bool TTuneThread::PauseUnlessStopped(int ms)
{
    std::unique_lock lock(FStopLock);
    // wait_for with a predicate returns the predicate's value, so this is true only when the whole
    // pause passed without a stop.
    return !FStopCond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FStopping.load(); });
}

} // namespace Vantrel
