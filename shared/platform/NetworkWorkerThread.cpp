#include "shared/platform/NetworkWorkerThread.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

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
