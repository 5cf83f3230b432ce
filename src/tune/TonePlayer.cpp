// SPDX-License-Identifier: GPL-3.0-or-later
#include "TonePlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace Vantrel {

TToneStream::TToneStream(TToneGenerator &gen, QObject *parent) : QIODevice(parent), FGen(gen)
{
    // Unbuffered: a read-ahead buffer would hold old samples and delay a new
    // pitch by its size.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 TToneStream::bytesAvailable() const
{
    // Endless: as much as the sink wants, a second at a time.
    return qint64(FGen.SampleRate()) * qint64(sizeof(qint16)) + QIODevice::bytesAvailable();
}

qint64 TToneStream::readData(char *data, qint64 maxSize)
{
    const qint64 samples = maxSize / qint64(sizeof(qint16));
    FGen.Generate(reinterpret_cast<qint16 *>(data), samples);
    return samples * qint64(sizeof(qint16));
}

TTonePlayer::TTonePlayer(TToneGenerator &gen, QObject *parent)
    : TTonePlayer(gen, QMediaDevices::defaultAudioOutput(), parent)
{
}

TTonePlayer::TTonePlayer(TToneGenerator &gen, const QAudioDevice &device, QObject *parent)
    : QObject(parent), FGen(gen), FDevice(device)
{
}

TTonePlayer::~TTonePlayer()
{
    Stop();
}

void TTonePlayer::GiveUp()
{
    Stop();
    FAvailable = false;
    if (!FToldUnavailable) {
        FToldUnavailable = true;
        if (OnMessage)
            OnMessage(QString::fromUtf8(kNoAudioDevice));
    }
}

void TTonePlayer::Start()
{
    if (!FAvailable || FSink)
        return;
    QAudioFormat format;
    format.setSampleRate(FGen.SampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (FDevice.isNull() || !FDevice.isFormatSupported(format)) {
        GiveUp();
        return;
    }
    FStream = std::make_unique<TToneStream>(FGen);
    FSink = std::make_unique<QAudioSink>(FDevice, format);
    FSink->setBufferSize(qsizetype(format.bytesForDuration(kToneBufferMs * 1000)));
    // A device that goes away while playing (unplugged headset) silences the
    // tone the same way as one that was never there.
    connect(FSink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && FSink && FSink->error() != QAudio::NoError)
            QMetaObject::invokeMethod(this, [this] { GiveUp(); }, Qt::QueuedConnection); // not inside the sink's own signal
    });
    FSink->start(FStream.get());
    if (FSink && FSink->error() != QAudio::NoError)
        GiveUp();
}

void TTonePlayer::Stop()
{
    if (FSink) {
        FSink->disconnect(this);
        FSink->stop();
        FSink.reset();
    }
    FStream.reset();
}

bool TTonePlayer::Playing() const
{
    return FSink && FSink->state() == QAudio::ActiveState;
}

} // namespace Vantrel
