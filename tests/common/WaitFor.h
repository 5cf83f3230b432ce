// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting for what a worker or the simulated analyzer brings, with the event
// loop running (it delivers the serial data and the workers' UI steps).

#include <QElapsedTimer>
#include <QtTest>

#include <functional>

// Runs the event loop until done() holds; false when ms went by first.
inline bool WaitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}
