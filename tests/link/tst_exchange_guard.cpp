// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorOf.h"
#include "ExchangeGuard.h"

#include <QTimer>
#include <QtTest>

#include <thread>

using namespace Vantrel;

namespace {

// The busy error as text, to compare with what ErrorOf returns; an empty string means the exchange
// was granted.
const QString kBusy = QString::fromLatin1(kAnalyzerBusy);

QString TryExchange()
{
    // Constructing a TExchange is the attempt, and it is released again as the lambda ends.
    return ErrorOf([] { TExchange exchange; });
}

QString TryExchangeOnOtherThread()
{
    QString error;
    // A new thread, so the attempt can never count as the holder nesting.
    std::thread other([&] { error = TryExchange(); });
    other.join();
    return error;
}

} // namespace

class TestExchangeGuard : public QObject
{
    Q_OBJECT
private slots:
    void sameThreadNestsAndReleases();
    void otherThreadIsRefusedWhileHeld();
    void uiEventWhileYieldingIsRefused();
    void refusedAttemptLeavesTheHolderIntact();
};

void TestExchangeGuard::sameThreadNestsAndReleases()
{
    QVERIFY(!ExchangeBusy());
    {
        TExchange outer;
        QVERIFY(ExchangeBusy());
        {
            TExchange inner;
            QVERIFY(ExchangeBusy());
        }
        QVERIFY(ExchangeBusy());  // the inner exchange did not release the outer one
        // Nesting on the holder's thread does not open the guard to other threads.
        QCOMPARE(TryExchangeOnOtherThread(), kBusy);
    }
    QVERIFY(!ExchangeBusy());
    QCOMPARE(TryExchangeOnOtherThread(), QString());
}

void TestExchangeGuard::otherThreadIsRefusedWhileHeld()
{
    // held makes the checks wait until the other thread owns the exchange; release keeps it owned
    // until they are done.
    std::atomic<bool> held = false, release = false;
    std::thread holder([&] {
        TExchange exchange;
        held = true;
        while (!release)
            std::this_thread::yield();
    });
    while (!held)
        std::this_thread::yield();
    QVERIFY(ExchangeBusy());
    QCOMPARE(TryExchange(), kBusy);
    // Events and their handlers are refused the same way.
    QString fromEvent = QStringLiteral("not run");
    QTimer::singleShot(0, this, [&] { fromEvent = TryExchange(); });
    // The timer's handler runs here on this thread, which holds nothing, and is still refused.
    ProcessUiEvents();
    QCOMPARE(fromEvent, kBusy);
    release = true;
    holder.join();
    QCOMPARE(TryExchange(), QString());
}

void TestExchangeGuard::uiEventWhileYieldingIsRefused()
{
    QString fromEvent = QStringLiteral("not run");
    {
        TExchange exchange;
        TExchange nested;
        QTimer::singleShot(0, this, [&] { fromEvent = TryExchange(); });
        // The handler runs on the holding thread while it yields, yet unlike plain nesting it is
        // refused.
        ProcessUiEvents();
        QCOMPARE(fromEvent, kBusy);
        // After yielding the holder may nest again.
        QCOMPARE(TryExchange(), QString());
    }
    // Without a holder the same event gets its exchange.
    QTimer::singleShot(0, this, [&] { fromEvent = TryExchange(); });
    ProcessUiEvents();
    QCOMPARE(fromEvent, QString());
}

void TestExchangeGuard::refusedAttemptLeavesTheHolderIntact()
{
    {
        TExchange exchange;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(TryExchangeOnOtherThread(), kBusy);
        // Marks this thread as yielding, so its own attempt is refused like an event's.
        TUiYield yield;
        QCOMPARE(TryExchange(), kBusy);
        QVERIFY(ExchangeBusy());
    }
    // The refused attempts took nothing, so the single holder's end frees the guard.
    QVERIFY(!ExchangeBusy());
    QCOMPARE(TryExchangeOnOtherThread(), QString());
}

QTEST_GUILESS_MAIN(TestExchangeGuard)
#include "tst_exchange_guard.moc"
