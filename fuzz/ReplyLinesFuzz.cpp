// SPDX-License-Identifier: GPL-3.0-or-later
// The line receiver fed in chunks as a port delivers them, and the reading
// rule applied to every line it gives.
#include "AnalyzerCommands.h"
#include "FuzzInput.h"
#include "RxBuf.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Vantrel::TRxBuf rx;
    QString line;
    volatile qint32 sink = 0;
    bool take = false;
    ForEachChunk(data, size, [&](const char *chunk, size_t len) {
        rx.OnRxBuf(chunk, qint32(len));
        if (rx.BufferedBytes() > Vantrel::kMaxUnaskedBytes)
            std::abort();  // what waits unasked stays bounded
        // Every other chunk, the lines are taken as a sweep takes them.
        take = !take;
        while (take && rx.ReadLine(line)) {
            if (line.size() > Vantrel::kMaxLineBytes + 1)
                std::abort();
            sink = sink ^ Vantrel::ReadingFromLine(line);
        }
    });
    return 0;
}
