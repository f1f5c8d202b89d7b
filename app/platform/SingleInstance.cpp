#include "SingleInstance.h"

#include "shared/platform/StandardDirectories.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#include <unistd.h>

namespace {

const QByteArray kRequest = "activate\n";
const QByteArray kAnswer = "activated\n";

} // namespace

SingleInstance::SingleInstance(QString basePath, QObject *parent)
    : QObject(parent)
    , m_basePath(std::move(basePath))
    , m_lock(m_basePath + QStringLiteral(".lock"))
{
    // A lock is stale only when its process is gone, however old it is.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultBasePath()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir(runtime).exists())
        runtime = QDir::tempPath();
    return basePathFor(
        runtime, uint(::getuid()), StandardDirectories::configuration(), StandardDirectories::applicationSupport());
}

QString SingleInstance::basePathFor(
    const QString &runtimeFolder, uint userId, const QString &configFolder, const QString &dataFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QDir::cleanPath(QDir(configFolder).absolutePath()).toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QDir::cleanPath(QDir(dataFolder).absolutePath()).toUtf8());
    // Short: a socket's path has room for about a hundred bytes.
    const QString key = QString::fromLatin1(hash.result().toHex().left(16));
    return QDir(runtimeFolder).filePath(QStringLiteral("zumlitv-%1-%2").arg(userId).arg(key));
}

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    for (;;) {
        // Creating the lock file is atomic: of two starts at once one wins.
        // A lock whose process has ended is removed and taken.
        if (m_lock.tryLock(0)) {
            listen();
            return Role::primary;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be made here (a read-only folder): run unguarded
            // rather than not at all.
            qWarning().noquote() << "zumlitv: cannot create" << m_basePath + QStringLiteral(".lock")
                                 << "; a second start will not be noticed";
            return Role::primary;
        }
        switch (askHolder(deadline)) {
        case Answer::activated:
            return Role::handedOver;
        case Answer::silent:
            return Role::unreachable;
        case Answer::notListening:
            // The holder has just started and does not listen yet, or it
            // has ended and its lock is free now.
            if (deadline.hasExpired())
                return Role::unreachable;
            QThread::msleep(50);
            break;
        }
    }
}

void SingleInstance::stopAnswering()
{
    if (m_server)
        m_server->close();
}

qint64 SingleInstance::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    return m_lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

void SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a program that crashed: we hold the lock, so no
    // live process listens on it.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        qWarning().noquote() << "zumlitv: cannot listen on" << socketPath() << ":" << m_server->errorString()
                             << "; a second start will not be noticed";
        m_server.reset();
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

void SingleInstance::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            if (request == kRequest) {
                QPointer<QLocalSocket> alive(socket);
                emit activationRequested();
                if (!alive)
                    return;
                socket->write(kAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

SingleInstance::Answer SingleInstance::askHolder(const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(std::clamp<qint64>(deadline.remainingTime(), 0, 1000))))
        return Answer::notListening;
    socket.write(kRequest);
    socket.flush();
    while (!socket.canReadLine()) {
        const int wait = int(std::max<qint64>(deadline.remainingTime(), 0));
        if (wait == 0 || !socket.waitForReadyRead(wait))
            return Answer::silent;
    }
    return socket.readLine() == kAnswer ? Answer::activated : Answer::silent;
}
