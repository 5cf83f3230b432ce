// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplyDrain.h"

#include "ExchangeGuard.h"
#include "RxBuf.h"
#include "SerialLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

namespace Vantrel {

namespace {

constexpr int kCheckMs = 50;

struct TDrainState
{
    std::atomic<bool> Draining{false};
    std::atomic<int> Waiting{0};          // commands waiting for the quiet line
    QList<std::function<void()>> Pending; // UI thread only
    bool RunningPending = false;          // UI thread only
    QTimer *Check = nullptr;   // UI thread only
    quint64 Cancels = 0;       // UI thread only: CancelQuietWait calls so far
};

TDrainState &State()
{
    static TDrainState state;
    return state;
}

void Finish()
{
    TDrainState &s = State();
    s.Check->stop();
    RxBuf().SetDiscarding(false);
    const QList<std::function<void()>> pending = std::exchange(s.Pending, {});
    // The commands left for the quiet line go first: a worker waiting for it
    // still waits, so it cannot take the line from under them.
    s.RunningPending = true;
    if (IsPortOpen())
        for (const std::function<void()> &command : pending) {
            try {
                command();
            } catch (const std::exception &) {
                // Nobody is left to tell; the next command meets the fault.
            }
        }
    s.RunningPending = false;
    s.Draining = false;
    emit DrainMonitor().DrainingChanged(false);
}

// Counts a command waiting for the quiet line while it exists.
class TWaiting
{
public:
    TWaiting() { Change(+1); }
    ~TWaiting() { Change(-1); }
    TWaiting(const TWaiting &) = delete;
    TWaiting &operator=(const TWaiting &) = delete;

private:
    static void Change(int by)
    {
        const int before = State().Waiting.fetch_add(by);
        if (before == 0 || before + by == 0)
            emit DrainMonitor().WaitingChanged();
    }
};

void CheckQuiet()
{
    // A port that closed ends the drain: nothing can come any more.
    if (!IsPortOpen() || (RxBuf().MsSinceLastChunk() >= kQuietMs && !ExchangeBusy()))
        Finish();
}

} // namespace

void AbandonReply()
{
    TDrainState &s = State();
    if (!s.Check) {
        s.Check = new QTimer(QCoreApplication::instance());
        s.Check->setInterval(kCheckMs);
        QObject::connect(s.Check, &QTimer::timeout, &CheckQuiet);
    }
    RxBuf().SetDiscarding(true);
    if (!s.Draining.exchange(true))
        emit DrainMonitor().DrainingChanged(true);
    s.Check->start();
}

bool ReplyDraining()
{
    return State().Draining;
}

bool CommandWaitingForQuiet()
{
    return State().Waiting > 0;
}

void RunWhenQuiet(const std::function<void()> &command)
{
    TDrainState &s = State();
    if (!OnUiThread()) {
        // A worker can afford to wait; only the UI thread must not.
        WaitUntilQuiet();
        command();
    } else if (s.Draining && !s.RunningPending) {
        s.Pending.append(command);
    } else {
        command();
    }
}

void WaitUntilQuiet()
{
    TDrainState &s = State();
    if (!s.Draining)
        return;
    if (!OnUiThread()) {
        const TWaiting waiting;
        while (s.Draining)
            std::this_thread::sleep_for(std::chrono::milliseconds(kCheckMs / 2));
        return;
    }
    if (s.RunningPending)
        return;
    const TWaiting waiting;
    // Every waiting loop, nested or not, ends on either signal.
    const quint64 cancels = s.Cancels;
    QEventLoop loop;
    QObject::connect(&DrainMonitor(), &TDrainMonitor::DrainingChanged, &loop, &QEventLoop::quit);
    QObject::connect(&DrainMonitor(), &TDrainMonitor::QuietWaitCancelled, &loop, &QEventLoop::quit);
    while (s.Draining && s.Cancels == cancels)
        loop.exec();
    if (s.Cancels != cancels)
        throw TReplyAbandoned();
}

void CancelQuietWait()
{
    ++State().Cancels;
    emit DrainMonitor().QuietWaitCancelled();
}

void WaitForQuietLine()
{
    QElapsedTimer clock;
    clock.start();
    const bool ui = OnUiThread();
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        const qint64 quiet = qMin(elapsed, RxBuf().MsSinceLastChunk());
        if (quiet >= kQuietMs || elapsed >= kSettleLimitMs || !IsPortOpen())
            return;
        const int nap = int(qMin(kQuietMs - quiet, kSettleLimitMs - elapsed));
        if (ui) {
            TUiYield yield;
            QEventLoop loop;
            QTimer::singleShot(nap, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(nap));
        }
    }
}

TDrainMonitor &DrainMonitor()
{
    static TDrainMonitor monitor;
    return monitor;
}

} // namespace Vantrel
