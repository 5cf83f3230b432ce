// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimCommand.h"

namespace {

// value is written only when the whole word is a valid decimal int, so a failed parse leaves the
// command's field at its earlier content.
bool ParseInt(const QByteArray &text, qint32 &value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

} // namespace

TSimCommand TSimCommand::Parse(const QByteArray &line)
{
    using K = TKind;
    // simplified trims and collapses runs of whitespace, so " r  10   5 " gives three words. An
    // empty line still yields one empty word, so first() has an element and the command stays
    // Unknown.
    const QList<QByteArray> words = line.simplified().split(' ');
    TSimCommand cmd;
    const QByteArray &name = words.first();
    if (words.size() == 1) {
        if (name == "z1") cmd.Kind = K::SeriesOn;
        else if (name == "z0") cmd.Kind = K::SeriesOff;
        else if (name == "w") cmd.Kind = K::Version;
        else if (name == "c") cmd.Kind = K::XtalCheckOn;
        else if (name == "o") cmd.Kind = K::XtalCheckOff;
    } else if (words.size() == 2 && (name == "f" || name == "x")) {
        if (ParseInt(words[1], cmd.A))
            cmd.Kind = name == "f" ? K::SetFreq : K::SetXtal;
    } else if (words.size() == 3 && name == "r") {
        // If only the first number parses, A is set but Kind stays Unknown.
        if (ParseInt(words[1], cmd.A) && ParseInt(words[2], cmd.B))
            cmd.Kind = K::Sweep;
    }
    return cmd;
}

QList<QByteArray> TCommandSplitter::Feed(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const char c : bytes) {
        // The CR flag outlives the call, so a CR ending one chunk and an LF starting the next
        // still count as one line end.
        const bool afterCR = FAfterCR;
        FAfterCR = c == '\r';
        if (c == '\n' && afterCR)
            continue;
        if (c == '\r' || c == '\n') {
            // An overlong line comes out empty, which Parse turns into Unknown, so the line still
            // counts as one command.
            lines.append(FOverlong ? QByteArray() : FPending);
            FPending.clear();
            FOverlong = false;
        } else if (FPending.size() < kMaxCommandBytes && !FOverlong) {
            FPending.append(c);
        } else {
            FPending.clear();
            FOverlong = true;
        }
    }
    return lines;
}

// Forgets the unfinished line and the CR state, so the next client's first line does not continue
// an old one.
void TCommandSplitter::Reset()
{
    FPending.clear();
    FAfterCR = false;
    FOverlong = false;
}
