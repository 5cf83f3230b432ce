// SPDX-License-Identifier: GPL-3.0-or-later
// From a new reading to its pitch in the tone, measured on the generated
// samples as a sound card would pull them (no device): the sink keeps
// kToneBufferMs queued and takes a quarter of that at a time; the reading
// comes at a random moment. The latency runs from that moment to the end of
// the first whole cycle at the new pitch (within 1 %) in what is heard.
// Worst case and median over pitch changes both ways across the range.
#include "ToneAnalysis.h"
#include "ToneGenerator.h"
#include "TonePitch.h"
#include "TonePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace Vantrel;

namespace {

// The latency in samples of one change to `to` Hz, `at` samples into the run.
double OneChange(double from, double to, long at, int rate)
{
    TToneGenerator gen(rate);
    gen.SetOn(true);
    gen.SetVolume(1);
    gen.SetPitch(from);
    const long buffer = long(rate) * kToneBufferMs / 1000;
    const long period = buffer / 4;
    std::vector<qint16> out;
    auto pull = [&](long n) {
        const size_t old = out.size();
        out.resize(old + size_t(n));
        gen.Generate(out.data() + old, n);
    };
    pull(buffer); // the sink fills its buffer first
    long changedAt = -1;
    // Time in samples = what has been played; the sink tops up whenever a
    // period is free.
    for (long now = 0; now < at + 10 * buffer; ++now) {
        if (now == at) {
            gen.SetPitch(to);
            changedAt = long(out.size());
        }
        while (long(out.size()) - now <= buffer - period)
            pull(period);
    }
    // The first cycle after the change whose length matches the new pitch.
    long last = -1;
    for (size_t i = size_t(changedAt) + 1; i < out.size(); ++i)
        if (out[i - 1] < 0 && out[i] >= 0) {
            if (last >= 0 && std::abs(ZeroCrossingPitch(out, rate, size_t(last) - 1, i + 1) / to - 1) < 0.01)
                return double(long(i) - at);
            last = long(i);
        }
    return -1;
}

} // namespace

int main()
{
    const int rate = TToneGenerator::kDefaultRate;
    std::mt19937 random(21);
    std::uniform_int_distribution<long> moment(rate / 10, rate / 5);
    const double swrs[] = {1.0, 1.2, 1.5, 2.0, 2.5, 3.0};
    std::vector<double> ms;
    for (double a : swrs)
        for (double b : swrs)
            if (a != b)
                for (int k = 0; k < 20; ++k) {
                    const double s = OneChange(TonePitch(a), TonePitch(b), moment(random), rate);
                    if (s < 0) {
                        std::printf("# no new pitch found for %.1f -> %.1f\n", a, b);
                        return 1;
                    }
                    ms.push_back(s * 1000.0 / rate);
                }
    std::sort(ms.begin(), ms.end());
    std::printf("# changes: %zu, median %.1f ms, sink buffer %d ms\n", ms.size(), ms[ms.size() / 2], kToneBufferMs);
    std::printf("BENCH tune_pitch_latency %.1f ms\n", ms.back());
    return 0;
}
