// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyClient.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

TPtyClient::TPtyClient(const QString &path)
{
    // Non-blocking, so reads and writes return at once, and all waiting goes through poll in Fill
    // and Write. O_NOCTTY keeps the terminal from becoming the process's controlling terminal.
    FFd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio{};
    // Raw mode passes every byte unchanged, with no echo, line buffering or CR translation. If
    // open failed, FFd stays negative and IsOpen reports false.
    if (FFd >= 0 && tcgetattr(FFd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(FFd, TCSANOW, &tio);
    }
}

TPtyClient::~TPtyClient()
{
    Close();
}

void TPtyClient::Close()
{
    if (FFd >= 0)
        ::close(FFd);
    // Resetting FFd and dropping buffered bytes leaves a second Close, as from the destructor,
    // with nothing to close.
    FFd = -1;
    FBuf.clear();
}

void TPtyClient::Write(const QByteArray &bytes)
{
    // The port is non-blocking: a large write waits for room, a few seconds
    // at most.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(FFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd pfd{FFd, POLLOUT, 0};
        // On EAGAIN the loop waits up to 5 s for room. A zero write, any other error or a poll
        // timeout abandons the rest without a report.
        if (n == 0 || errno != EAGAIN || ::poll(&pfd, 1, 5000) <= 0)
            return;
    }
}

bool TPtyClient::Fill(int timeoutMs)
{
    if (FFd < 0 || FHungUp)
        return false;
    pollfd pfd{FFd, POLLIN, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0)
        return false;
    char buf[4096];
    const ssize_t n = ::read(FFd, buf, sizeof buf);
    // Poll said readable but read found nothing, so return true to let callers poll again.
    if (n < 0 && errno == EAGAIN)
        return true;
    if (n <= 0) {
        // POLLHUP, POLLERR or end of file marks the hang-up. From then on Fill returns false at
        // once.
        FHungUp = (pfd.revents & (POLLHUP | POLLERR)) != 0 || n == 0;
        return false;
    }
    FBuf.append(buf, n);
    return true;
}

std::optional<QByteArray> TPtyClient::ReadLine(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Dropping a leading LF makes CR LF line ends read as one line.
        if (FBuf.startsWith('\n'))
            FBuf.remove(0, 1);
        const qsizetype cr = FBuf.indexOf('\r');
        if (cr >= 0) {
            const QByteArray line = FBuf.left(cr);
            FBuf.remove(0, cr + 1);
            return line;
        }
        // The remaining time is recomputed on each pass, so several Fills together stay within
        // timeoutMs.
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !Fill(int(left)))
            return std::nullopt;
    }
}

QList<QByteArray> TPtyClient::ReadLines(int count, int timeoutMs)
{
    QList<QByteArray> lines;
    // Each line gets the full timeoutMs, and the first timeout ends the list early.
    while (lines.size() < count) {
        const auto line = ReadLine(timeoutMs);
        if (!line)
            break;
        lines.append(*line);
    }
    return lines;
}

QByteArray TPtyClient::ReadChunk(int timeoutMs)
{
    // This waits only when nothing is buffered, and it always hands back the whole buffer, leaving
    // it empty.
    if (FBuf.isEmpty())
        Fill(timeoutMs);
    return std::exchange(FBuf, {});
}

QByteArray TPtyClient::ReadUntilQuiet(int quietMs)
{
    // Fill fails after quietMs of silence or on hang-up, which ends the loop.
    while (Fill(quietMs)) {
    }
    return std::exchange(FBuf, {});
}

bool TPtyClient::WaitHangUp(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Fill is given only the time still left, so the total wait stays within timeoutMs.
    while (!FHungUp && t.elapsed() < timeoutMs)
        Fill(int(timeoutMs - t.elapsed()));
    return FHungUp;
}
