// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reconnect.h"

#include "AnalyzerConnection.h"
#include "RxBuf.h"
#include "SerialLink.h"
#include "SweepController.h"

#include <exception>
#include <utility>

namespace Vantrel {

namespace {
// A failed open is tried again this often, this many times (about 2 s).
constexpr int kRetryMs = 250;
constexpr int kOpenAttempts = 8;
} // namespace

TReconnect::TReconnect(const TAnalyzerConnection &analyzer, TSweepController &sweeps,
                       std::function<void(const QString &)> open, QObject *parent)
    : QObject(parent), FAnalyzer(analyzer), FSweeps(sweeps), FOpen(std::move(open))
{
    FRetry.setSingleShot(true);
    FRetry.setInterval(kRetryMs);
    connect(&FRetry, &QTimer::timeout, this, &TReconnect::TryOpen);
    connect(&PortMonitor(), &TPortMonitor::ConnectionLost, this, &TReconnect::Lost);
    connect(&FWatch, &TDeviceWatch::Appeared, this, [this] {
        FFailedOpens = 0;
        TryOpen();
    });
    connect(&FWatch, &TDeviceWatch::Vanished, &FRetry, &QTimer::stop);
}

void TReconnect::Lost()
{
    const QString name = FAnalyzer.PortName();
    // The built-in simulator's terminal does not come back by itself.
    if (name.isEmpty() || name == TAnalyzerConnection::kSimulatorEntry)
        return;
    FName = name;
    // Read now: the repeat mode's worker ends only after this, on the error
    // the lost port gives it. A loss during a reconnection keeps what the
    // first one cut.
    FResumeRepeat = (FWaiting && FResumeRepeat) || FSweeps.Repeating();
    FFailedOpens = 0;
    FWatch.Watch(PortDevicePath(name));
    SetWaiting(true);
    // The port failed but its device is still there: try it again shortly.
    if (!FWatch.Target().isEmpty())
        FRetry.start();
}

void TReconnect::TryOpen()
{
    if (!FWaiting || FOpening)
        return;
    // A sweep or the repeat mode cut by the loss is still ending.
    if (FSweeps.IsBusy()) {
        FRetry.start();
        return;
    }
    FOpening = true;
    try {
        FOpen(FName);
    } catch (const std::exception &) {
        FOpening = false;
        if (++FFailedOpens < kOpenAttempts && !FWatch.Target().isEmpty())
            FRetry.start();
        // Otherwise the next appearance of the device tries again.
        return;
    }
    FOpening = false;
    const bool resume = FResumeRepeat;
    EndWait();
    if (resume)
        FSweeps.Resume();
}

void TReconnect::EndWait()
{
    FRetry.stop();
    FWatch.Watch({});
    FResumeRepeat = false;
    SetWaiting(false);
}

bool TReconnect::Explains(const QString &error) const
{
    // A write under way when the device went fails rather than finding the
    // port closed.
    return FWaiting && (error == QLatin1String(kPortNotOpen) || error.startsWith(QLatin1String(kWriteFailed)));
}

void TReconnect::SetWaiting(bool waiting)
{
    if (std::exchange(FWaiting, waiting) != waiting)
        emit WaitingChanged(waiting);
}

} // namespace Vantrel
