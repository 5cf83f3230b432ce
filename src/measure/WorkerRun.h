// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class QObject;

namespace Vantrel {

// The thread of a measurement worker started and stopped on the UI thread:
// runs its body once, keeps the error that ended it, and reports the end once
// on the UI thread, whether the body ended by itself or its owner asked it to
// stop. The UI thread must keep running its event loop meanwhile (it delivers
// the serial data the body waits for).
class TWorkerRun
{
public:
    // context: an object of the UI thread, in which the end is reported; it
    // goes with this object's owner (which drops the pending report).
    // unknownError: the error text of an exception that is no std::exception.
    TWorkerRun(QObject &context, QString unknownError, std::function<void(const QString &error)> onEnded);
    // Joins a body still running: its owner must have asked it to stop.
    ~TWorkerRun();
    TWorkerRun(const TWorkerRun &) = delete;
    TWorkerRun &operator=(const TWorkerRun &) = delete;

    void Start(std::function<void()> body);
    // Started and not yet joined.
    bool Running() const { return FThread.joinable(); }
    bool Ended() const { return FEnded; }
    // Once the owner has asked the body to end: waits for it, processing UI
    // events, reports the end, and returns the error that ended it, if any.
    QString Wait();

private:
    void Join();

    QObject &FContext;
    const QString FUnknownError;
    const std::function<void(const QString &)> FOnEnded;
    std::thread FThread;
    std::atomic<bool> FEnded{false};
    QString FError; // written by the worker before FEnded
    bool FEndReported = false;
};

} // namespace Vantrel
