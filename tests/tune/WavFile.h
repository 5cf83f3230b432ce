// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A minimal RIFF/WAVE writer and reader for 16-bit mono PCM, so that a test
// can leave the tone where a person (or another tool) can listen to it.

#include <QDataStream>
#include <QFile>
#include <QString>

#include <stdexcept>
#include <vector>

inline void WriteWav(const QString &path, const std::vector<qint16> &samples, int rate)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    // Two bytes per 16-bit sample.
    const quint32 dataBytes = quint32(samples.size() * 2);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data header, 36 in all, plus the data.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk: size 16, PCM format 1, one channel, the rate, byte rate rate*2, block align 2
    // and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 s : samples)
        out << s;
}

struct TWav
{
    int Rate = 0, Channels = 0, Bits = 0;
    std::vector<qint16> Samples;
};

inline TWav ReadWav(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QDataStream in(&f);
    in.setByteOrder(QDataStream::LittleEndian);
    char tag[5] = {};
    quint32 size = 0;
    in.readRawData(tag, 4);
    in >> size;
    in.readRawData(tag, 4);
    // Only the WAVE tag is checked; the leading tag and the RIFF size are read and left unchecked.
    if (QByteArray(tag, 4) != "WAVE")
        throw std::runtime_error("not a WAVE file");
    TWav w;
    // Walks the chunks in order until the stream ends, in whatever order they come.
    while (!in.atEnd()) {
        in.readRawData(tag, 4);
        in >> size;
        const QByteArray id(tag, 4);
        if (id == "fmt ") {
            quint16 format, channels, align, bits;
            quint32 rate, byteRate;
            in >> format >> channels >> rate >> byteRate >> align >> bits;
            // Skips any fmt bytes beyond the 16 read above.
            in.skipRawData(int(size) - 16);
            w.Rate = int(rate);
            w.Channels = channels;
            w.Bits = bits;
        } else if (id == "data") {
            // Size is in bytes, so size/2 samples; a trailing odd byte is not read here.
            w.Samples.resize(size / 2);
            for (qint16 &s : w.Samples)
                in >> s;
        } else {
            in.skipRawData(int(size));
        }
    }
    return w;
}
