// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning tone: its pitch mapping, the samples the generator makes (pitch,
// no clicks at a change), a WAV file of them, and the player without a
// sound card.
#include "ToneAnalysis.h"
#include "ToneGenerator.h"
#include "TonePitch.h"
#include "TonePlayer.h"
#include "WavFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace Vantrel;

namespace {

std::vector<qint16> Samples(TToneGenerator &gen, int count)
{
    std::vector<qint16> s(static_cast<size_t>(count));
    gen.Generate(s.data(), count);
    return s;
}

// The largest step between neighbouring samples.
int MaxStep(const std::vector<qint16> &s, size_t from = 1)
{
    int m = 0;
    for (size_t i = std::max<size_t>(from, 1); i < s.size(); ++i)
        m = std::max(m, std::abs(int(s[i]) - int(s[i - 1])));
    return m;
}

// The largest step a sine of this pitch and peak can make between samples.
double SineStep(double hz, int rate, double peak)
{
    return peak * 2 * std::numbers::pi * hz / rate;
}

} // namespace

class TestTone : public QObject
{
    Q_OBJECT
private slots:
    void pitchOfSWR_data()
    {
        QTest::addColumn<double>("swr");
        QTest::addColumn<double>("hz");
        QTest::newRow("perfect match") << 1.0 << 1200.0;
        QTest::newRow("below 1 counts as 1") << 0.5 << 1200.0;
        QTest::newRow("NaN counts as 1") << std::nan("") << 1200.0;
        QTest::newRow("one octave down at 2") << 2.0 << 600.0;
        QTest::newRow("1.5: half an octave") << 1.5 << 1200.0 / std::sqrt(2.0);
        QTest::newRow("3: the floor") << 3.0 << 300.0;
        QTest::newRow("above 3 stays") << 10.0 << 300.0;
    }

    void pitchOfSWR()
    {
        QFETCH(double, swr);
        QFETCH(double, hz);
        QVERIFY2(std::abs(TonePitch(swr) - hz) < 1e-9, qPrintable(QString::number(TonePitch(swr))));
    }

    void pitchFallsSmoothly()
    {
        // Strictly falling on 1..3 with no jump: neighbouring SWRs 0.001 apart
        // differ by well under 0.1 %.
        double last = TonePitch(1.0);
        for (double s = 1.001; s <= 3.0; s += 0.001) {
            const double p = TonePitch(s);
            QVERIFY2(p < last && last - p < last * 1e-3, qPrintable(QString::number(s)));
            last = p;
        }
    }

    void generatedPitchFollowsTheMapping_data()
    {
        QTest::addColumn<double>("swr");
        QTest::addColumn<int>("rate");
        QTest::newRow("1.0 at 48 kHz") << 1.0 << 48000;
        QTest::newRow("1.3 at 48 kHz") << 1.3 << 48000;
        QTest::newRow("2.0 at 44.1 kHz") << 2.0 << 44100;
        QTest::newRow("2.7 at 48 kHz") << 2.7 << 48000;
        QTest::newRow("5.0 at 22.05 kHz") << 5.0 << 22050;
    }

    void generatedPitchFollowsTheMapping()
    {
        QFETCH(double, swr);
        QFETCH(int, rate);
        TToneGenerator gen(rate);
        gen.SetOn(true);
        gen.SetPitch(TonePitch(swr));
        const std::vector<qint16> s = Samples(gen, rate / 2); // half a second
        const double measured = ZeroCrossingPitch(s, rate);
        QVERIFY2(std::abs(measured / TonePitch(swr) - 1) < 0.01,
                 qPrintable(QStringLiteral("%1 Hz for %2 Hz").arg(measured).arg(TonePitch(swr))));
    }

    void pitchChangeKeepsThePhase_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("firstBlock");
        QTest::newRow("up, mid-cycle") << 300.0 << 1200.0 << 1013;
        QTest::newRow("down, mid-cycle") << 1200.0 << 300.0 << 977;
        QTest::newRow("small step") << 700.0 << 707.0 << 500;
    }

    void pitchChangeKeepsThePhase()
    {
        // A click is a jump of the wave: with the phase carried on, no step
        // between samples is larger than the faster sine's largest step.
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, firstBlock);
        TToneGenerator gen;
        gen.SetVolume(1);
        gen.SetOn(true);
        gen.SetPitch(from);
        std::vector<qint16> s = Samples(gen, firstBlock);
        gen.SetPitch(to);
        const std::vector<qint16> after = Samples(gen, 4800);
        s.insert(s.end(), after.begin(), after.end());

        const int rate = gen.SampleRate();
        const double limit = SineStep(std::max(from, to), rate, TToneGenerator::kFullScale) + 2;
        const size_t settled = size_t(TToneGenerator::kToneRampMs / 1000 * rate) + 1; // after the fade-in
        QVERIFY2(MaxStep(s, settled) <= limit, qPrintable(QString::number(MaxStep(s, settled))));
        // And the new pitch is there right after the change.
        const double measured = ZeroCrossingPitch(s, rate, size_t(firstBlock), s.size());
        QVERIFY2(std::abs(measured / to - 1) < 0.01, qPrintable(QString::number(measured)));
    }

    void volumeAndOnOffGlide()
    {
        // Switching on, changing the volume and switching off ramp the level:
        // no step larger than the sine's own plus the ramp's share.
        TToneGenerator gen;
        gen.SetPitch(1200);
        gen.SetVolume(1);
        const std::vector<qint16> silent = Samples(gen, 480);
        QVERIFY(std::all_of(silent.begin(), silent.end(), [](qint16 v) { return v == 0; }));

        gen.SetOn(true);
        std::vector<qint16> s = Samples(gen, 2400);
        gen.SetVolume(0.1);
        std::vector<qint16> more = Samples(gen, 2400);
        s.insert(s.end(), more.begin(), more.end());
        gen.SetOn(false);
        more = Samples(gen, 2400);
        s.insert(s.end(), more.begin(), more.end());

        const int rate = gen.SampleRate();
        const double rampStep = TToneGenerator::kFullScale / (TToneGenerator::kToneRampMs / 1000 * rate);
        QVERIFY(MaxStep(s) <= SineStep(1200, rate, TToneGenerator::kFullScale) + rampStep + 2);
        // Loud, then quiet, then silent.
        auto peak = [&](size_t a, size_t b) {
            int m = 0;
            for (size_t i = a; i < b; ++i)
                m = std::max(m, std::abs(int(s[i])));
            return m;
        };
        QVERIFY(peak(1200, 2400) > 0.95 * TToneGenerator::kFullScale);
        const int quiet = peak(3600, 4800);
        QVERIFY(quiet > 0.09 * TToneGenerator::kFullScale && quiet < 0.11 * TToneGenerator::kFullScale);
        QCOMPARE(peak(6000, 7200), 0);
    }

    void wavFileHasThePitch()
    {
        // One second at SWR 1.5 as a WAV file, read back and measured.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("tone-swr-1.5.wav"));
        TToneGenerator gen(44100);
        gen.SetOn(true);
        gen.SetPitch(TonePitch(1.5));
        WriteWav(path, Samples(gen, 44100), gen.SampleRate());

        const TWav wav = ReadWav(path);
        QCOMPARE(wav.Rate, 44100);
        QCOMPARE(wav.Channels, 1);
        QCOMPARE(wav.Bits, 16);
        QCOMPARE(int(wav.Samples.size()), 44100);
        const double measured = ZeroCrossingPitch(wav.Samples, wav.Rate);
        QVERIFY2(std::abs(measured / TonePitch(1.5) - 1) < 0.01, qPrintable(QString::number(measured)));
    }

    void noAudioDeviceIsSaidOnceAndNothingFails()
    {
        TToneGenerator gen;
        TTonePlayer player(gen, QAudioDevice());
        QStringList told;
        player.OnMessage = [&](const QString &m) { told << m; };
        QVERIFY(player.Available());
        player.Start();
        gen.SetOn(true);
        player.Start();
        player.Stop();
        player.Start();
        QVERIFY(!player.Available());
        QVERIFY(!player.Playing());
        QCOMPARE(told, QStringList{QString::fromUtf8(kNoAudioDevice)});
    }

    void streamIsEndlessPcm()
    {
        // What the sink pulls: whole samples, as many as asked for, made when
        // asked (no read-ahead that would delay a new pitch).
        TToneGenerator gen;
        gen.SetOn(true);
        gen.SetPitch(1000);
        TToneStream stream(gen);
        QVERIFY(stream.isOpen());
        QVERIFY(stream.bytesAvailable() >= 2 * gen.SampleRate());
        QCOMPARE(stream.read(4801).size(), 4800);
        QCOMPARE(stream.read(96000).size(), 96000);
    }
};

QTEST_GUILESS_MAIN(TestTone)
#include "tst_tone.moc"
