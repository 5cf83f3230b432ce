// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExchangeGuard.h"

#include "ReplyDrain.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace Vantrel {

namespace {

// Depth counts the nested exchanges held by Owner; Yielding is set by TUiYield while the owner
// runs the event loop.
struct TGuardState
{
    std::mutex Lock;
    std::thread::id Owner;
    int Depth = 0;
    bool Yielding = false;
};

TGuardState &Guard()
{
    static TGuardState state;
    return state;
}

} // namespace

TExchange::TExchange()
{
    TGuardState &g = Guard();
    bool nested;
    {
        std::lock_guard lock(g.Lock);
        // Only decides whether to wait; the lock is let go because WaitUntilQuiet may sleep or run
        // the event loop, and the state is checked again below.
        nested = g.Depth > 0 && g.Owner == std::this_thread::get_id();
    }
    // While the rest of a reply given up is still coming, a new exchange
    // waits, so that it cannot take those lines for its own.
    if (!nested)
        WaitUntilQuiet();
    std::lock_guard lock(g.Lock);
    const auto self = std::this_thread::get_id();
    if (g.Depth == 0) {
        g.Owner = self;
        g.Depth = 1;
        // A fresh exchange starts not yielding.
        g.Yielding = false;
    } else if (g.Owner == self && !g.Yielding) {
        ++g.Depth;
    } else {
        throw std::runtime_error(kAnalyzerBusy);
    }
}

TExchange::~TExchange()
{
    TGuardState &g = Guard();
    std::lock_guard lock(g.Lock);
    if (--g.Depth == 0)
        g.Owner = std::thread::id();
}

bool OnUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // False before an application object exists.
    return app && QThread::currentThread() == app->thread();
}

bool ExchangeBusy()
{
    TGuardState &g = Guard();
    std::lock_guard lock(g.Lock);
    return g.Depth > 0;
}

TUiYield::TUiYield()
{
    TGuardState &g = Guard();
    std::lock_guard lock(g.Lock);
    if (g.Depth > 0 && g.Owner == std::this_thread::get_id()) {
        FActive = true;
        // Kept so that a nested yield restores the outer one's state instead of clearing it.
        FWasYielding = g.Yielding;
        g.Yielding = true;
    }
}

TUiYield::~TUiYield()
{
    if (!FActive)
        return;
    TGuardState &g = Guard();
    std::lock_guard lock(g.Lock);
    g.Yielding = FWasYielding;
}

void ProcessUiEvents()
{
    if (!OnUiThread())
        return;
    TUiYield yield;
    QCoreApplication::processEvents();
}

} // namespace Vantrel
