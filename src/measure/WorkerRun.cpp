// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerRun.h"

#include <QCoreApplication>
#include <QObject>

#include <exception>

namespace Vantrel {

TWorkerRun::TWorkerRun(QObject &context, QString unknownError, std::function<void(const QString &)> onEnded)
    : FContext(context), FUnknownError(std::move(unknownError)), FOnEnded(std::move(onEnded))
{
}

TWorkerRun::~TWorkerRun()
{
    if (FThread.joinable())
        FThread.join();
}

void TWorkerRun::Start(std::function<void()> body)
{
    FThread = std::thread([this, body = std::move(body)] {
        try {
            body();
        } catch (const std::exception &e) {
            FError = QString::fromUtf8(e.what());
        } catch (...) {
            FError = FUnknownError;
        }
        FEnded = true;
        // Wakes the UI thread when it waits in Wait, and reports an end the
        // worker came to by itself.
        QMetaObject::invokeMethod(&FContext, [this] { Join(); }, Qt::QueuedConnection);
    });
}

QString TWorkerRun::Wait()
{
    // The worker may be waiting for serial data (or a step of its own on the
    // UI thread), which this thread delivers.
    while (!FEnded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Join();
    return FError;
}

void TWorkerRun::Join()
{
    if (FThread.joinable())
        FThread.join();
    if (!FEndReported) {
        FEndReported = true;
        if (FOnEnded)
            FOnEnded(FError); // must not destroy the owner: destroy it later
    }
}

} // namespace Vantrel
