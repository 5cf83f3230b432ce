// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <stdexcept>

namespace Vantrel {

inline constexpr const char *kSweepStopped = "Sweep stopped";

// How long the analyzer must have sent nothing before a reply given up
// counts as over: far longer than the gap between two reply lines, which
// follow each other within a few line times.
inline constexpr int kQuietMs = 300;

// Thrown by a reply wait that was given up (AbandonReply): not a failure,
// the user asked for it.
class TReplyAbandoned : public std::runtime_error
{
public:
    TReplyAbandoned() : std::runtime_error(kSweepStopped) {}
};

// The analyzer cannot be interrupted: a reply given up before its end keeps
// coming. Until the line has been quiet for kQuietMs (or the port closes),
// what arrives is dropped and every new exchange waits, so no line of the old
// reply is ever taken for the reply to a later command.

// UI thread. Gives up the reply under way: a waiting GetLine throws
// TReplyAbandoned, and so does every GetLine until the analyzer is quiet.
void AbandonReply();
// True from AbandonReply until the analyzer has gone quiet and the commands
// left for then have run.
bool ReplyDraining();
// True while a command (of any thread) waits in WaitUntilQuiet.
bool CommandWaitingForQuiet();
// Runs command (an analyzer command) once the analyzer has gone quiet: at
// once when it is, its error then reaching the caller; on a worker thread
// after waiting for it, likewise; otherwise later, from the UI thread, with
// its error dropped, and not at all when the port closes first.
void RunWhenQuiet(const std::function<void()> &command);
// Waits until the analyzer is quiet. On the UI thread the UI events are
// processed meanwhile, and CancelQuietWait() ends the wait with
// TReplyAbandoned.
void WaitUntilQuiet();
void CancelQuietWait();

// The most a new connection's first exchange waits for the line to go quiet.
inline constexpr int kSettleLimitMs = 3000;

// Waits until the analyzer has sent nothing for kQuietMs, counting from the
// call, so that what was still on its way when the port opened counts too;
// gives up after kSettleLimitMs, or when the port closes. On the UI thread
// the UI events are processed meanwhile (marked as yielding, so that they
// cannot start an exchange).
void WaitForQuietLine();

// Tells the window when a drain begins and ends.
class TDrainMonitor : public QObject
{
    Q_OBJECT
signals:
    void DrainingChanged(bool draining);
    // CommandWaitingForQuiet changed; emitted on the waiting thread.
    void WaitingChanged();
    void QuietWaitCancelled();
};

TDrainMonitor &DrainMonitor();

} // namespace Vantrel
