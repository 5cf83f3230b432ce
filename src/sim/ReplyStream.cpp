// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplyStream.h"

#include <utility>

// Only the parameters are stored here. Next takes each reading when its line is built, so a sweep
// of any length needs the same memory.
TReplyStream TReplyStream::Sweep(qint64 startHz, qint64 stepHz, int count, bool seriesR, TSweepFaults faults)
{
    TReplyStream s;
    s.FStart = startHz;
    s.FStep = stepHz;
    s.FCount = count;
    s.FSeriesR = seriesR;
    s.FFaults = std::move(faults);
    return s;
}

TReplyStream TReplyStream::Single(const QByteArray &text)
{
    TReplyStream s;
    s.FCount = 1;
    s.FText = text;
    s.FSingle = true;
    return s;
}

TReplyStream::TChunk TReplyStream::Next(const TReading &reading, const TReplyFormat &format)
{
    using W = TChunk::TWhat;
    // Checked before anything else, and FSent counts only real replies. With HangUpAfter 2,
    // replies 0 and 1 go out and the next call hangs up. Garbage and dropped lines are not
    // counted.
    if (FFaults.HangUpAfter >= 0 && FSent >= FFaults.HangUpAfter)
        return {W::HangUp, {}, 0};
    while (FIndex < FCount) {
        // The erase makes the garbage line one-shot: FIndex is not advanced, so the next call
        // finds the index gone and sends the real reply.
        if (FFaults.GarbageBefore.erase(FIndex) > 0)
            return {W::Line, Format("?#x", format), 0};
        const int index = FIndex++;
        if (FFaults.Drop.count(index) > 0)
            continue;
        const auto delay = FFaults.DelayMs.find(index);
        const int delayMs = delay == FFaults.DelayMs.end() ? 0 : delay->second;
        ++FSent;
        // Reply i reads the detector at FStart + i * FStep. For example, start 7000000, step 1000,
        // i 3 gives 7003000 Hz.
        const QByteArray text = FSingle ? FText : QByteArray::number(reading(FStart + index * FStep));
        return {W::Line, Format(text, format), delayMs};
    }
    return {W::End, {}, 0};
}

QByteArray TReplyStream::Format(const QByteArray &text, const TReplyFormat &format)
{
    QByteArray line = text;
    if (format.NulBytes) {
        // One inside the text and one right before the line end.
        line.insert(qMin<qsizetype>(1, line.size()), '\0');
        line.append('\0');
    }
    return line + format.LineEnd;
}
