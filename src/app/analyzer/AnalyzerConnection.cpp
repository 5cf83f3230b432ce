// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalyzerConnection.h"

#include "AnalyzerCommands.h"
#include "AnalyzerSim.h"
#include "PortHelp.h"
#include "SerialLink.h"

#include <QThread>

#include <stdexcept>

namespace Vantrel {

namespace {
// How long Open blocks the calling thread after the port opens and before the "w" request goes
// out.
constexpr int kOpenSettleMs = 200;
}

TAnalyzerConnection::TAnalyzerConnection() = default;

TAnalyzerConnection::~TAnalyzerConnection()
{
    Close();
}

TFirmwareId TAnalyzerConnection::Open(const QString &name, qint32 xtal)
{
    // Close runs first, so any earlier port and simulator are released. FName is set before
    // opening, so PortName() already reports the entry while Open is under way.
    Close();
    FName = name;
    if (name == kSimulatorEntry) {
        auto sim = std::make_unique<TAnalyzerSim>(SimOptions);
        sim->Start();
        OpenPort(sim->PortName());
        // The simulator moves into FSim only after OpenPort succeeds. If OpenPort throws, the
        // local pointer destroys the simulator.
        FSim = std::move(sim);
    } else {
        try {
            OpenPort(name);
        } catch (const TOpenPortError &e) {
            // The error is rethrown with advice chosen by its errno code and the group that owns
            // the device.
            throw std::runtime_error(
                OpenFailureText(QString::fromUtf8(e.what()), e.Code, DeviceAccessGroup(PortDevicePath(name))).toStdString());
        }
    }
    if (OnPortOpened)
        OnPortOpened();
    QThread::msleep(kOpenSettleMs);

    Name = name;
    const TFirmwareId id = ParseFirmwareId(CmdGetVersion());
    Firmware = id.Id;
    MaxFreq = id.MaxFreq;
    // With fewer than three fields, Lite keeps its earlier value.
    if (id.HasLiteField())
        Lite = id.Lite;
    if (xtal > 0)
        CmdSetXtal(xtal);
    return id;
}

void TAnalyzerConnection::Close()
{
    ClosePort();
    // The port is closed before the simulator behind it is destroyed.
    FSim.reset();
}

bool TAnalyzerConnection::IsOpen() const
{
    return IsPortOpen();
}

} // namespace Vantrel
