#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// A QObject that lives on a thread of its own and owns a network manager made
// there on first use. Subclasses make their requests from slots or posted
// calls and, first thing in their destructor, call stop() with what aborts
// their transfers still running.
class NetworkWorkerThread : public QObject
{
public:
    using ManagerFactory = std::function<QNetworkAccessManager *()>;

    // `factory` makes the manager (default: a plain QNetworkAccessManager).
    explicit NetworkWorkerThread(const QString &threadName, ManagerFactory factory = {});
    ~NetworkWorkerThread() override;

    NetworkWorkerThread(const NetworkWorkerThread &) = delete;
    NetworkWorkerThread &operator=(const NetworkWorkerThread &) = delete;

    // Runs `call` on the worker's thread, after what was posted before.
    template<typename Call> void post(Call &&call)
    {
        QMetaObject::invokeMethod(this, std::forward<Call>(call), Qt::QueuedConnection);
    }

protected:
    // The worker's manager; on the worker's thread only.
    QNetworkAccessManager *manager();

    // Runs `abortAll` on the worker's thread and waits for it, drops the
    // manager there and ends the thread. Called again, it does nothing.
    void stop(const std::function<void()> &abortAll = {});

private:
    QThread m_thread;
    ManagerFactory m_factory;
    QNetworkAccessManager *m_manager = nullptr;
};

// Time limits of one transfer, as two timers owned by the reply: one restarts
// whenever the reply shows progress (headers, bytes) and runs out after
// `idleTimeout` without any, the other runs out `wholeTimeout` after the
// start. When either runs out, `expired` is called and the reply aborted,
// unless the reply has failed already.
// Both stop when the reply finishes, before any slot connected to `finished`
// after this call.
void watchTransferTimeouts(QNetworkReply *reply, std::chrono::milliseconds idleTimeout,
    std::chrono::milliseconds wholeTimeout, std::function<void()> expired);

// Size bound of one transfer: once the bytes received (as counted by the
// network layer) or waiting in the reply's buffer (after any transfer
// compression is undone) pass `limitBytes`, or the announced length does,
// `exceeded` is called once and the reply aborted. Readers that take the
// bytes out as they arrive count what they take themselves and call
// abortLater() past the bound.
void watchTransferSize(QNetworkReply *reply, qint64 limitBytes, std::function<void()> exceeded);

// Aborts `reply` from the event loop, not from inside one of its own
// signals (Qt's reply does not finish cleanly when aborted there).
void abortLater(QNetworkReply *reply);

// Calls `end` (queued on `context`) once `reply` reports an error of its own
// that no HTTP status explains, such as an inflation past Qt's safety ratio:
// Qt may leave such a reply unfinished for good. Readers guard against the
// `finished` that may still follow.
void endWhenFailedOnItsOwn(QNetworkReply *reply, QObject *context, std::function<void()> end);
