// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToneGenerator.h"

#include <QAudioDevice>
#include <QIODevice>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAudioSink;

namespace Vantrel {

inline constexpr const char *kNoAudioDevice = "No audio device: tuning without the tone";

// The sound card's buffer: what was generated before a new pitch was set is
// still heard this long. Short, so that the tone follows the readings.
inline constexpr int kToneBufferMs = 20;

// An endless read-only stream of the generator's samples, pulled by the
// sink; open from the start.
class TToneStream : public QIODevice
{
public:
    explicit TToneStream(TToneGenerator &gen, QObject *parent = nullptr);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    TToneGenerator &FGen;
};

// Plays the generator through Qt Multimedia. Without a usable output device
// (a headless machine) it stays silent, Available() is false and OnMessage
// is told kNoAudioDevice once; nothing fails.
class TTonePlayer : public QObject
{
public:
    // device: the output to use; the default output when not given.
    explicit TTonePlayer(TToneGenerator &gen, QObject *parent = nullptr);
    TTonePlayer(TToneGenerator &gen, const QAudioDevice &device, QObject *parent = nullptr);
    ~TTonePlayer() override;

    std::function<void(const QString &message)> OnMessage;

    // Opens the device and starts pulling samples; the generator's on/off
    // decides whether they are heard. Once unavailable, stays so.
    void Start();
    void Stop();
    bool Available() const { return FAvailable; }
    bool Playing() const;

private:
    void GiveUp();

    TToneGenerator &FGen;
    QAudioDevice FDevice;
    std::unique_ptr<TToneStream> FStream;
    std::unique_ptr<QAudioSink> FSink;
    bool FAvailable = true;
    bool FToldUnavailable = false;
};

} // namespace Vantrel
