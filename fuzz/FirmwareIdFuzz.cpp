// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware identification line.
#include "FirmwareId.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Vantrel::TFirmwareId id = Vantrel::ParseFirmwareId(QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size)));
    // The ceiling holds, in whole megahertz, whatever the field says.
    if (id.MaxFreq > 150000000 || id.MaxFreq % 1000000 != 0)
        std::abort();
    return 0;
}
