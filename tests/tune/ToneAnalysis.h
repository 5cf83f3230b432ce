// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measures a generated tone independently of the generator: its pitch from
// the zero crossings (interpolated between samples).

#include <QtGlobal>

#include <vector>

// Frequency in Hz of the samples [from, to) from their rising zero
// crossings; 0 when there are fewer than two.
inline double ZeroCrossingPitch(const std::vector<qint16> &s, int rate, size_t from = 0, size_t to = size_t(-1))
{
    to = std::min(to, s.size());
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    return crossings < 2 ? 0 : (crossings - 1) * double(rate) / (last - first);
}
