// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of Touchstone one-port files, and the values it gives.
#include "Touchstone.h"

#include <QByteArrayView>

#include <cmath>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Vantrel::TImportedTrack track;
    try {
        track = Vantrel::ParseTouchstone(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const std::exception &) {
        return 0;
    }
    volatile double sink = 0;
    for (const Vantrel::TImportedPoint &p : track.Points)
        sink = sink + p.Freq + p.ReturnLoss.value_or(0) + p.R.value_or(0) + p.X.value_or(0);
    return 0;
}
