// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's command splitter and parser, fed in chunks as the
// pseudo-terminal delivers them.
#include "FuzzInput.h"
#include "SimCommand.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TCommandSplitter splitter;
    volatile int sink = 0;
    ForEachChunk(data, size, [&](const char *chunk, size_t len) {
        for (const QByteArray &line : splitter.Feed(QByteArray(chunk, qsizetype(len)))) {
            if (line.size() > kMaxCommandBytes)
                std::abort();
            const TSimCommand cmd = TSimCommand::Parse(line);
            sink = sink ^ int(cmd.Kind) ^ cmd.A ^ cmd.B;
        }
        if (splitter.PendingBytes() > kMaxCommandBytes)
            std::abort();  // an unending line stays bounded
    });
    return 0;
}
