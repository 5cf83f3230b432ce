// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DeviceWatch.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace Vantrel {

class TAnalyzerConnection;
class TSweepController;

// Waits for an unplugged analyzer to come back and connects to it again.
// When the port is lost (PortMonitor's ConnectionLost) it watches the device
// path the analyzer was opened by (for a USB adapter its stable by-id name);
// when that names a device again it opens it through `open` (which
// identifies the analyzer and sends the crystal frequency, as every
// connection does), retrying a failed open for a moment (udev may not have
// set the permissions yet), and resumes a repeat mode the loss had cut. A
// single sweep that was cut stays cut. No window; UI thread only.
class TReconnect : public QObject
{
    Q_OBJECT
public:
    // open connects to the named port as the Open button does; it throws on
    // failure.
    TReconnect(const TAnalyzerConnection &analyzer, TSweepController &sweeps,
               std::function<void(const QString &name)> open, QObject *parent = nullptr);

    // Waiting for the analyzer to come back.
    bool Waiting() const { return FWaiting; }
    // The port waited for.
    const QString &PortName() const { return FName; }
    // Gives up waiting (the notice's Close, or the user opening a port).
    void EndWait();
    // An error the wait already tells of: what a sweep, the repeat mode, the
    // identification or a calibration step cut by the loss reports.
    bool Explains(const QString &error) const;

signals:
    void WaitingChanged(bool waiting);

private:
    void Lost();
    void TryOpen();
    void SetWaiting(bool waiting);

    const TAnalyzerConnection &FAnalyzer;
    TSweepController &FSweeps;
    std::function<void(const QString &)> FOpen;
    TDeviceWatch FWatch;
    QTimer FRetry;
    QString FName;
    bool FWaiting = false;
    bool FResumeRepeat = false;
    bool FOpening = false;
    int FFailedOpens = 0;
};

} // namespace Vantrel
