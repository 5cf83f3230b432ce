// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalyzerCommands.h"

#include "ExchangeGuard.h"
#include "ReplyDrain.h"
#include "RxBuf.h"
#include "SerialLink.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Vantrel {

namespace {

QByteArray WithNumber(const char *command, qint32 value)
{
    return QByteArray(command) + QByteArray::number(value);
}

void SendAlone(const QByteArray &command)
{
    // Holds the exchange only while sending, so a command sent while another exchange runs fails
    // with kAnalyzerBusy; no reply is read.
    TExchange exchange;
    SendCmd(command);
}

// The sweep exchange; `sent` runs once the command has gone out.
void SweepExchange(qint32 step, qint32 count, const std::function<void()> &sent, const TReadingHandler &handler)
{
    if (count <= 0)
        throw std::runtime_error(kInvalidCount);
    TExchange exchange;
    // Emptied first so that a stray line already received is not taken for the first reading.
    RxBuf().ClearBuffers();
    SendCmd(WithNumber("r ", step) + ' ' + QByteArray::number(count));
    // Runs only after SendCmd returned, so a failed send leaves the caller's array as it was.
    sent();
    for (qint32 i = 0; i < count; ++i)
        handler(i, ReadingFromLine(RxBuf().GetLine()));
}

} // namespace

void CmdXtalCheckOn() { SendAlone("c"); }
void CmdXtalCheckOff() { SendAlone("o"); }
void CmdSetXtal(qint32 freq) { SendAlone(WithNumber("x ", freq)); }
void CmdSeriesR(bool on) { SendAlone(on ? "z1" : "z0"); }
void CmdSetFreq(qint32 freq) { SendAlone(WithNumber("f ", freq)); }

void CmdSweep(qint32 step, qint32 count, const TReadingHandler &handler)
{
    SweepExchange(step, count, [] {}, handler);
}

void CmdSweep(qint32 step, qint32 count, std::vector<qint32> &values)
{
    // The resize happens in the sent step, after the command went out.
    SweepExchange(step, count, [&] { values.resize(size_t(count)); },
             [&](qint32 index, qint32 value) { values[size_t(index)] = value; });
}

void CmdBursts(qint32 count, const std::function<bool()> &again, const TBurstHandler &handler)
{
    if (count <= 0)
        throw std::runtime_error(kInvalidCount);
    TExchange exchange;
    RxBuf().ClearBuffers();
    const QByteArray command = WithNumber("r 0 ", count);
    SendCmd(command);
    // Example: count 10 gives askAt 7, so again() is asked just before the eighth reading is read;
    // with count 2 it is asked before the first, since the look-ahead is clamped at 0.
    const qint32 askAt = std::max<qint32>(0, count - kBurstLookAhead);
    std::vector<qint32> values;
    for (bool more = true; more;) {
        // Reset each burst, so the loop ends after a burst in which again() said no; again() is
        // asked at most once per burst.
        more = false;
        values.clear();
        for (qint32 i = 0; i < count; ++i) {
            if (i == askAt && again()) {
                SendCmd(command);
                more = true;
            }
            values.push_back(ReadingFromLine(RxBuf().GetLine()));
        }
        handler(values);
    }
}

QString CmdGetVersion()
{
    TExchange exchange;
    // The identification follows an open: the rest of a reply cut off by an
    // earlier close may still be on the wire, and its readings must not be
    // taken for the firmware text.
    WaitForQuietLine();
    RxBuf().ClearBuffers();
    SendCmd("w");
    return RxBuf().GetLine();
}

bool ParseReading(QStringView line, qint32 &value)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    const bool negative = i < line.size() && line[i] == u'-';
    if (i < line.size() && (line[i] == u'-' || line[i] == u'+'))
        ++i;
    // An empty line, only spaces, or a bare sign fails here.
    if (i == line.size())
        return false;
    qint64 magnitude = 0;
    for (; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // The cap of max + 1 lets "-2147483648" through while keeping a long digit string from
        // overflowing qint64.
        if (magnitude > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    const qint64 v = negative ? -magnitude : magnitude;
    // Rejects the positive 2147483648 that the cap above still admitted.
    if (v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

qint32 ReadingFromLine(const QString &line)
{
    qint32 value = 0;
    // A line that is not a reading counts as 0.
    return ParseReading(line, value) ? value : 0;
}

} // namespace Vantrel
