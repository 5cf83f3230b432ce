// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>

namespace Vantrel {

// A sine tone as 16-bit mono PCM. Pitch, volume and on/off may be set from
// any thread; Generate runs on one thread at a time (the audio side).
// - A new pitch takes effect with the next block generated, the phase
//   carried on, so the wave has no jump (no click).
// - Volume and on/off glide over kToneRampMs instead of stepping.
class TToneGenerator
{
public:
    static constexpr int kDefaultRate = 48000;
    static constexpr double kToneRampMs = 5;
    static constexpr double kFullScale = 0.8 * 32767; // peak at volume 1

    explicit TToneGenerator(int sampleRate = kDefaultRate);

    int SampleRate() const { return FRate; }

    void SetPitch(double hz);
    double Pitch() const { return FPitch; }
    // 0 .. 1; values outside are clamped.
    void SetVolume(double volume);
    double Volume() const { return FVolume; }
    void SetOn(bool on) { FOn = on; }
    bool On() const { return FOn; }

    // Fills out with the next count samples.
    void Generate(qint16 *out, qsizetype count);

private:
    const int FRate;
    std::atomic<double> FPitch{1000};
    std::atomic<double> FVolume{0.5};
    std::atomic<bool> FOn{false};
    double FPhase = 0; // radians, 0 .. 2 pi
    double FGain = 0;  // the amplitude now, gliding towards volume (or 0 when off)
};

} // namespace Vantrel
