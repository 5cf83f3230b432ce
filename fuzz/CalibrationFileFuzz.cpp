// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration file reader, and the return loss its values give.
#include "CalibrationData.h"
#include "FuzzInput.h"

#include <cmath>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Vantrel::TCalibrationData cal;
    try {
        cal.LoadFromFile(InputFile(data, size));
    } catch (const std::exception &) {
        return 0;
    }
    volatile double sink = 0;
    for (qint32 mhz = 0; mhz <= 151; mhz += 7)
        for (const qint32 val : {0, 1, 512, 1023, -5, 2147483647})
            sink = sink + cal.Cvt2RL(mhz * 1000000, val);
    return 0;
}
