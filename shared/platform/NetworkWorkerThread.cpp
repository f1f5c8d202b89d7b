#include "shared/platform/NetworkWorkerThread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

NetworkWorkerThread::NetworkWorkerThread(const QString &threadName, ManagerFactory factory)
    : m_factory(std::move(factory))
{
    m_thread.setObjectName(threadName);
    moveToThread(&m_thread);
    m_thread.start();
}

NetworkWorkerThread::~NetworkWorkerThread()
{
    stop();
}

QNetworkAccessManager *NetworkWorkerThread::manager()
{
    if (!m_manager) {
        m_manager = m_factory ? m_factory() : new QNetworkAccessManager;
        m_manager->setParent(nullptr);
    }
    return m_manager;
}

void NetworkWorkerThread::stop(const std::function<void()> &abortAll)
{
    if (!m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, &abortAll] {
            if (abortAll)
                abortAll();
            delete m_manager;
            m_manager = nullptr;
            moveToThread(nullptr);
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void watchTransferTimeouts(QNetworkReply *reply, std::chrono::milliseconds idleTimeout,
    std::chrono::milliseconds wholeTimeout, std::function<void()> expired)
{
    auto *idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(idleTimeout);
    auto *whole = new QTimer(reply);
    whole->setSingleShot(true);
    whole->setInterval(wholeTimeout);
    auto expire = [expired = std::move(expired), reply] {
        // A reply that has failed on its own (an inflation past Qt's safety
        // ratio, say) is finishing with that error: it did not time out, and
        // aborting it there would keep it from ever finishing.
        if (reply->isFinished() || reply->error() != QNetworkReply::NoError)
            return;
        if (expired)
            expired();
        reply->abort();
    };
    QObject::connect(idle, &QTimer::timeout, reply, expire);
    QObject::connect(whole, &QTimer::timeout, reply, expire);
    QObject::connect(reply, &QNetworkReply::readyRead, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::downloadProgress, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::finished, idle, [idle, whole] {
        idle->stop();
        whole->stop();
    });
    idle->start();
    whole->start();
}

void abortLater(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            // A reply that reports an error of its own (an inflation past
            // Qt's safety ratio, say) is finishing already: aborting it
            // there would keep it from ever finishing.
            if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
                reply->abort();
        },
        Qt::QueuedConnection);
}

void watchTransferSize(QNetworkReply *reply, qint64 limitBytes, std::function<void()> exceeded)
{
    auto fired = std::make_shared<bool>(false);
    // Qt hands a reply its data in queued pieces and tells about them only
    // once it has caught up: against a sender faster than this thread, the
    // reply would buffer without end and never signal. A bounded read
    // buffer makes Qt stop reading from the socket until the reply catches
    // up. The buffer holds more than the limit (pieces arrive whole, so a
    // buffer of exactly the limit could stop just short of it and wait for
    // a reader that never comes) and far less than "everything".
    if (limitBytes > 0 && reply->readBufferSize() == 0) {
        constexpr qint64 headroom = 4 * 1024 * 1024;
        const qint64 room = std::max(limitBytes, headroom);
        reply->setReadBufferSize(
            limitBytes > std::numeric_limits<qint64>::max() - room ? 0 : limitBytes + room);
    }
    auto check = [reply, limitBytes, fired, exceeded = std::move(exceeded)](qint64 received, qint64 total) {
        if (*fired)
            return;
        if (received <= limitBytes && total <= limitBytes && reply->bytesAvailable() <= limitBytes)
            return;
        *fired = true;
        if (exceeded)
            exceeded();
        abortLater(reply);
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, check);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [check] { check(0, 0); });
    // Qt holds readyRead and the progress back while more of the reply's
    // pieces are queued for this thread: a sender that keeps this thread
    // behind can fill the buffer past the bound with no signal at all. The
    // buffer is looked at on a clock too.
    auto *look = new QTimer(reply);
    look->setInterval(250);
    QObject::connect(look, &QTimer::timeout, reply, [check, look, fired] {
        check(0, 0);
        if (*fired)
            look->stop();
    });
    QObject::connect(reply, &QNetworkReply::finished, look, &QTimer::stop);
    look->start();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        check(0, length.isValid() ? length.toLongLong() : 0);
    });
}

void endWhenFailedOnItsOwn(QNetworkReply *reply, QObject *context, std::function<void()> end)
{
    QObject::connect(reply, &QNetworkReply::errorOccurred, context, [reply, context, end = std::move(end)] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
            return; // an answer with its status: Qt finishes it
        QMetaObject::invokeMethod(context, end, Qt::QueuedConnection);
    });
}
