// The firmware identification line.
#include "FirmwareId.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Vantrel::TFirmwareId id = Vantrel::ParseFirmwareId(QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (id.MaxFreq < 0 || id.MaxFreq > 150000000)
        std::abort();
    return 0;
}
