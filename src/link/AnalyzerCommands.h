// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace Vantrel {

inline constexpr const char *kInvalidCount = "Invalid count value";

// The analyzer's commands. Each runs as one exchange (see TExchange), so it
// fails with the busy error while another exchange is in progress.

void CmdXtalCheckOn();            // "c": enter the crystal-check mode
void CmdXtalCheckOff();           // "o": back to normal operation
void CmdSetXtal(qint32 freq);     // "x <freq>": the crystal frequency in Hz
void CmdSeriesR(bool on);         // "z1" / "z0": the 51 ohm series resistor
void CmdSetFreq(qint32 freq);     // "f <freq>": start of the next sweep

// Called once per reading, in order, as soon as its line has been read.
using TReadingHandler = std::function<void(qint32 Index, qint32 Value)>;

// "r <step> <count>": count readings at f, f + step, ... after the receiver
// has been emptied. count <= 0 fails with kInvalidCount before anything is
// done. The array form resizes values to count and fills it in order; after
// a timeout the elements not yet read keep their earlier values.
void CmdSweep(qint32 step, qint32 count, std::vector<qint32> &values);
void CmdSweep(qint32 step, qint32 count, const TReadingHandler &handler);

// Called with the readings of each whole burst, in order.
using TBurstHandler = std::function<void(const std::vector<qint32> &values)>;

// How many reading lines before the end of a burst CmdBursts sends the next
// burst's command: twice what the command takes on the wire, so the analyzer
// has it when the burst is out even when this program is a little late.
inline constexpr qint32 kBurstLookAhead = 3;

// "r 0 <count>" bursts at the current frequency, back to back: while a
// burst's last kBurstLookAhead readings are still coming, again() is asked
// whether another burst follows, and if so its command goes out at once (the
// analyzer acts on a command once its reply is out), so the line does not
// idle between bursts. Each finished burst goes to handler. Ends after the
// burst for which again() said no, all of whose readings are read. One
// exchange; count <= 0 fails with kInvalidCount before anything is done.
void CmdBursts(qint32 count, const std::function<bool()> &again, const TBurstHandler &handler);

// "w": the firmware identification line, as received, asked for once the
// line has gone quiet (WaitForQuietLine).
QString CmdGetVersion();

// The analyzer's reading rule: a 32-bit decimal integer after optional
// leading spaces, nothing after the digits. False for anything else (empty,
// trailing characters, out of range), leaving value unchanged.
bool ParseReading(QStringView line, qint32 &value);

// A reply line as a reading: ParseReading, with 0 for a line that is not one.
qint32 ReadingFromLine(const QString &line);

} // namespace Vantrel
