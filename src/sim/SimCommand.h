// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// One command line as the analyzer understands it.
struct TSimCommand {
    enum class TKind { Unknown, SetFreq, Sweep, SeriesOn, SeriesOff, Version, SetXtal, XtalCheckOn, XtalCheckOff };
    TKind Kind = TKind::Unknown;
    qint32 A = 0; // frequency ("f", "x") or step ("r")
    qint32 B = 0; // count ("r")

    // Reads one line (without its end). Malformed numbers make it Unknown.
    static TSimCommand Parse(const QByteArray &line);
};

// The longest command line the analyzer takes; its commands are a few dozen
// bytes at most.
inline constexpr qsizetype kMaxCommandBytes = 256;

// How much of the wire the simulator's log of received bytes and commands
// keeps: at least the newest this many, at most twice as many; enough for
// any test's exchanges.
inline constexpr qsizetype kMaxLoggedBytes = 1 << 20;
inline constexpr qsizetype kMaxLoggedCommands = 10000;

// Cuts received bytes into command lines. A line ends at CR or LF; the LF of
// a CR LF pair ends nothing, so both line ends give one line each. A line
// longer than kMaxCommandBytes is no command: it comes out empty, and no more
// than kMaxCommandBytes of it is ever held, however long it grows.
class TCommandSplitter {
public:
    QList<QByteArray> Feed(const QByteArray &bytes);
    void Reset();
    // Bytes of the unfinished line held now.
    qsizetype PendingBytes() const { return FPending.size(); }

private:
    QByteArray FPending;
    bool FAfterCR = false;
    bool FOverlong = false;
};
