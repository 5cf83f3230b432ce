// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the fuzz targets.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// The file this process's inputs go to (in memory where /dev/shm exists);
// removed when the process ends.
inline const QByteArray &InputPath()
{
    static const QByteArray path = [] {
        const QByteArray dir = QDir(QStringLiteral("/dev/shm")).exists() ? QByteArray("/dev/shm")
                                                                         : QFile::encodeName(QDir::tempPath());
        return dir + "/vantrel-fuzz-" + QByteArray::number(::getpid());
    }();
    static const bool cleanup = (std::atexit([] { ::unlink(InputPath().constData()); }), true);
    (void)cleanup;
    return path;
}

// The readers of files take a path: the input is written to InputPath()
// afresh for every run.
inline QString InputFile(const uint8_t *data, size_t size)
{
    const int fd = ::open(InputPath().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::close(fd);
    return QFile::decodeName(InputPath());
}

// Cuts the input into chunks as they may arrive from a port: each chunk's
// length comes from one byte of the input, the chunk from the bytes after it.
template <typename F>
void ForEachChunk(const uint8_t *data, size_t size, F &&chunk)
{
    size_t i = 0;
    while (i < size) {
        const size_t len = std::min<size_t>(size - i - 1, size_t(data[i]) * 4 + 1);
        chunk(reinterpret_cast<const char *>(data + i + 1), len);
        i += 1 + len;
    }
}
