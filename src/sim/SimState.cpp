// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimState.h"

#include "SimModel.h"

#include <chrono>
#include <utility>

namespace {

// Drops an optional "SWR " prefix and reads the third dot-separated field as MHz. "SWR 1.2.150"
// gives 150 and "1.0.60.lite" gives 60. A missing, non-numeric or non-positive field gives kBands,
// and larger values are capped at kBands.
int MaxMHzOf(const QByteArray &firmware)
{
    QByteArray id = firmware;
    if (id.startsWith("SWR "))
        id = id.mid(4);
    const QList<QByteArray> fields = id.split('.');
    bool ok = false;
    const int mhz = fields.size() >= 3 ? fields[2].toInt(&ok) : 0;
    return ok && mhz >= 1 ? qMin(mhz, SimModel::kBands) : SimModel::kBands;
}

} // namespace

TSimState::TSimState(const TSimOptions &options)
    : FOptions(options), FMaxMHz(MaxMHzOf(options.Firmware))
{
}

TSimOptions TSimState::Options() const
{
    std::lock_guard lock(FLock);
    return FOptions;
}

void TSimState::SetPaced(bool paced)
{
    std::lock_guard lock(FLock);
    FOptions.Paced = paced;
}

bool TSimState::Paced() const
{
    std::lock_guard lock(FLock);
    return FOptions.Paced;
}

int TSimState::MaxMHz() const
{
    return FMaxMHz; // fixed at construction
}

TSimLoad TSimState::Load() const
{
    std::lock_guard lock(FLock);
    return FLoad;
}

void TSimState::SetLoad(const TSimLoad &load)
{
    std::lock_guard lock(FLock);
    FLoad = load;
}

// Load() holds the lock only to copy the load, and the model runs outside it. A SetLoad from
// another thread therefore applies from the next reading on.
int TSimState::RawCount(qint64 hz, bool seriesR) const
{
    return SimModel::RawCount(Load(), hz, seriesR, FMaxMHz);
}

qint32 TSimState::Frequency() const
{
    std::lock_guard lock(FLock);
    return FFreq;
}

qint32 TSimState::XtalFreq() const
{
    std::lock_guard lock(FLock);
    return FXtal;
}

bool TSimState::SeriesR() const
{
    std::lock_guard lock(FLock);
    return FSeriesR;
}

bool TSimState::XtalCheckMode() const
{
    std::lock_guard lock(FLock);
    return FXtalCheck;
}

// One lock covers both the settings and the creation of the reply, so a sweep captures the
// frequency and series resistor state left by the commands before it.
std::optional<TReplyStream> TSimState::Execute(const TSimCommand &cmd)
{
    using K = TSimCommand::TKind;
    std::optional<TReplyStream> reply;
    {
        std::lock_guard lock(FLock);
        switch (cmd.Kind) {
        case K::SetFreq: FFreq = cmd.A; break;
        case K::SeriesOn: FSeriesR = true; break;
        case K::SeriesOff: FSeriesR = false; break;
        case K::SetXtal: FXtal = cmd.A; break;
        case K::XtalCheckOn: FXtalCheck = true; break;
        case K::XtalCheckOff: FXtalCheck = false; break;
        case K::Version: reply = TReplyStream::Single(FOptions.Firmware); break;
        case K::Sweep:
            // The one-shot faults belong to this sweep even when it has no points.
            if (cmd.B > 0)
                reply = TReplyStream::Sweep(FFreq, cmd.A, cmd.B, FSeriesR, std::exchange(FFaults, {}));
            else
                FFaults = {};
            break;
        case K::Unknown: break;
        }
        // Every command counts, Unknown ones and zero-point sweeps included, so WaitForCommands
        // counts received lines.
        ++FHandled;
    }
    // Notified after the lock is released, so a woken waiter can take it at once.
    FHandledChanged.notify_all();
    return reply;
}

int TSimState::CommandsHandled() const
{
    std::lock_guard lock(FLock);
    return FHandled;
}

// Returns true at once when total is already reached. The predicate rechecks the count on every
// wake, and false means the timeout passed with fewer handled.
bool TSimState::WaitForCommands(int total, int timeoutMs) const
{
    std::unique_lock lock(FLock);
    return FHandledChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return FHandled >= total; });
}

void TSimState::LogReceived(const QByteArray &bytes, const QList<QByteArray> &commands)
{
    std::lock_guard lock(FLock);
    FRxBytes += bytes;
    FRxCommands += commands;
    // Cut back only at twice the limit, so that a flood costs no copy of
    // the whole log per chunk.
    if (FRxBytes.size() > 2 * kMaxLoggedBytes)
        FRxBytes.remove(0, FRxBytes.size() - kMaxLoggedBytes);
    // With the limits of 1 MiB and 10000, the byte log grows to just over 2 MiB and is then cut to
    // the newest 1 MiB. The command log is cut from over 20000 entries to the newest 10000.
    if (FRxCommands.size() > 2 * kMaxLoggedCommands)
        FRxCommands.remove(0, FRxCommands.size() - kMaxLoggedCommands);
}

QByteArray TSimState::ReceivedBytes() const
{
    std::lock_guard lock(FLock);
    return FRxBytes;
}

QList<QByteArray> TSimState::ReceivedCommands() const
{
    std::lock_guard lock(FLock);
    return FRxCommands;
}

void TSimState::ClearLog()
{
    std::lock_guard lock(FLock);
    FRxBytes.clear();
    FRxCommands.clear();
}

TReplyFormat TSimState::ReplyFormat() const
{
    std::lock_guard lock(FLock);
    // The line end and the NUL setting are read together under the lock on each call, so a toggle
    // applies to the next line built.
    return {FOptions.LineEnd, FNulBytes};
}

void TSimState::InjectNulBytes(bool on)
{
    std::lock_guard lock(FLock);
    FNulBytes = on;
}

// This and the other fault setters only collect faults. They take effect at the next "r" command,
// whose reply indexes start at 0.
void TSimState::InjectGarbageLine(int replyIndex)
{
    std::lock_guard lock(FLock);
    FFaults.GarbageBefore.insert(replyIndex);
}

void TSimState::DropReplyLine(int replyIndex)
{
    std::lock_guard lock(FLock);
    FFaults.Drop.insert(replyIndex);
}

void TSimState::DelayReplyLine(int replyIndex, int ms)
{
    std::lock_guard lock(FLock);
    // A second call for the same index replaces the earlier delay.
    FFaults.DelayMs[replyIndex] = ms;
}

void TSimState::HangUpAfter(int replies)
{
    std::lock_guard lock(FLock);
    // Like the other faults, this is cleared once the next sweep takes it.
    FFaults.HangUpAfter = replies;
}
