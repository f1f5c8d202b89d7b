/*
 * Checks how NotificationCenter routes named posts to observers, each observer tied to a QObject
 * context. The shared instance belongs to the main thread. A post made on a worker thread reaches
 * observers later, on the main thread, in posting order. A post made on the center's own thread is
 * delivered before post returns. Once an observer's context is destroyed, no later post reaches
 * it, whether it was made directly or through the event queue.
 */
#include "shared/platform/NotificationCenter.h"
#include "tests/support/AsyncTest.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

TEST(NotificationCenter, APostFromAWorkerReachesObserversOnTheMainThread)
{
    NotificationCenter &center = NotificationCenter::shared();
    QThread *const mainThread = QCoreApplication::instance()->thread();
    // The later check that every delivery ran on the main thread only means something if the
    // shared center belongs to that thread.
    ASSERT_EQ(center.thread(), mainThread);

    QObject observer;
    QList<QVariant> received;
    QList<QThread *> deliveredOn;
    // Counts deliveries to an observer of a different name; it must stay zero, so a post reaches
    // only observers of its own name.
    int otherNames = 0;
    center.observe(QStringLiteral("RefreshPlaylistData"), &observer, [&](const QVariant &value) {
        received << value;
        deliveredOn << QThread::currentThread();
    });
    center.observe(QStringLiteral("languageDidChange"), &observer, [&](const QVariant &) { ++otherNames; });

    std::unique_ptr<QThread> worker(QThread::create([&center] {
        for (int i = 0; i < 5; ++i)
            center.post(QStringLiteral("RefreshPlaylistData"), i);
        center.post(QStringLiteral("RefreshPlaylistData"));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));

    // The worker has finished posting, but deliveries wait in the main thread's queue, so this
    // polls until all six have arrived.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 6; }));
    EXPECT_EQ(received.mid(0, 5), (QList<QVariant> { 0, 1, 2, 3, 4 })); // in posting order
    EXPECT_FALSE(received[5].isValid()); // a post without a value
    for (QThread *t : deliveredOn)
        EXPECT_EQ(t, mainThread);
    EXPECT_EQ(otherNames, 0);
}

TEST(NotificationCenter, APostOnTheMainThreadIsDeliveredAtOnce)
{
    NotificationCenter center;
    QObject observer;
    QString value;
    center.observe(
        QStringLiteral("languageDidChange"), &observer, [&](const QVariant &v) { value = v.toString(); });
    center.post(QStringLiteral("languageDidChange"), QStringLiteral("en"));
    EXPECT_EQ(value, QStringLiteral("en"));
}

TEST(NotificationCenter, AnObserverStopsWhenItsContextIsGone)
{
    NotificationCenter center;
    int calls = 0;
    {
        QObject observer;
        center.observe(QStringLiteral("NavigateToHome"), &observer, [&](const QVariant &) { ++calls; });
        center.post(QStringLiteral("NavigateToHome"));
    }
    // After the observer's scope ends, neither a direct post nor a post from a worker may reach
    // it; pumpEvents lets any queued delivery run before the count is checked.
    center.post(QStringLiteral("NavigateToHome"));
    std::unique_ptr<QThread> worker(QThread::create([&] { center.post(QStringLiteral("NavigateToHome")); }));
    worker->start();
    worker->wait();
    pumpEvents(50);
    EXPECT_EQ(calls, 1);
}
