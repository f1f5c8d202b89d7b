#include "SingleInstance.h"

#include "shared/platform/StandardDirectories.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray kRequest = "activate\n";
const QByteArray kAnswer = "activated\n";

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a lock file says of its holder: its process and its socket, one a
// line. Only whole lines count, as the holder may be writing them.
struct Holder
{
    qint64 process = 0;
    QString socket;
};

Holder readHolder(const QString &lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.read(8192).split('\n');
    Holder holder;
    if (lines.size() > 1)
        holder.process = std::max<qint64>(lines[0].toLongLong(), 0);
    if (lines.size() > 2 && lines[1].startsWith('/'))
        holder.socket = QFile::decodeName(lines[1]);
    return holder;
}

} // namespace

SingleInstance::SingleInstance(QStringList guardedFolders, QStringList socketFolders, QObject *parent)
    : QObject(parent)
    , m_guardedFolders(std::move(guardedFolders))
    , m_socketFolders(std::move(socketFolders))
{ }

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    // Closing the files lets go of the locks; the files stay for the next
    // start (removing them could let two starts lock two different files).
    releaseLocks();
}

QStringList SingleInstance::defaultGuardedFolders()
{
    return { StandardDirectories::configuration(),
        QDir(StandardDirectories::applicationSupport()).filePath(QStringLiteral("zumlitv")) };
}

QStringList SingleInstance::defaultSocketFolders()
{
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        folders << QDir::cleanPath(runtime);
    const QString temporary = StandardDirectories::temporary();
    if (!folders.contains(temporary))
        folders << temporary;
    return folders;
}

QString SingleInstance::lockPathIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("instance.lock"));
}

QString SingleInstance::socketNameFor(uint userId, const QStringList &canonicalFolders)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &folder : canonicalFolders) {
        hash.addData(folder.toUtf8());
        // The paths are kept apart, not run together.
        hash.addData(QByteArrayView("\0", 1));
    }
    // Short: a socket's path has room for about a hundred bytes.
    const QString key = QString::fromLatin1(hash.result().toHex().left(16));
    return QStringLiteral("zumlitv-%1-%2.socket").arg(userId).arg(key);
}

SingleInstance::Role SingleInstance::claim(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    const std::optional<QStringList> folders = canonicalFolders();
    if (!folders)
        return Role::failed;
    for (;;) {
        QString heldLock;
        switch (takeLocks(*folders, &heldLock)) {
        case Taken::failed:
            return Role::failed;
        case Taken::all:
            m_holder = ::getpid();
            // The process at once (what an earlier holder wrote goes), the
            // socket once it listens.
            writeHolder();
            listen(*folders);
            if (m_server)
                writeHolder();
            return Role::primary;
        case Taken::heldElsewhere:
            break;
        }
        const Holder holder = readHolder(heldLock);
        m_holder = holder.process;
        switch (askHolder(holder.socket, deadline)) {
        case Answer::activated:
            return Role::handedOver;
        case Answer::silent:
            return Role::unreachable;
        case Answer::notListening:
            // The holder has just started and does not listen yet, or it is
            // ending and lets go of its lock soon.
            if (deadline.hasExpired())
                return Role::unreachable;
            QThread::msleep(50);
            break;
        }
    }
}

std::optional<int> SingleInstance::claimForStart(std::chrono::milliseconds patience)
{
    switch (claim(patience)) {
    case Role::primary:
        return std::nullopt;
    case Role::handedOver:
        QTextStream(stdout) << "zumlitv: ZumliTV is already running; its window was brought to the front\n";
        return 0;
    case Role::unreachable: {
        QTextStream error(stderr);
        error << "zumlitv: ZumliTV is already running";
        if (m_holder > 0)
            error << " (process " << m_holder << ")";
        error << " but does not answer; not starting a second one\n";
        return 1;
    }
    case Role::failed:
        QTextStream(stderr)
            << "zumlitv: cannot take the lock that keeps a second ZumliTV off the same files: " << m_error
            << "; not starting\n";
        return 1;
    }
    return 1;
}

void SingleInstance::stopAnswering()
{
    if (m_server)
        m_server->close();
}

std::optional<QStringList> SingleInstance::canonicalFolders()
{
    QStringList folders;
    for (const QString &folder : m_guardedFolders) {
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error) {
            m_error = QStringLiteral("cannot create the folder %1: %2")
                          .arg(folder, QString::fromLocal8Bit(error.message().c_str()));
            return std::nullopt;
        }
        // The same folder however it is reached (links, "..", a trailing
        // slash) is one folder with one lock.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty()) {
            m_error = QStringLiteral("cannot find the folder %1").arg(folder);
            return std::nullopt;
        }
        if (!folders.contains(canonical))
            folders << canonical;
    }
    // Every start takes the locks in one order: two starts that share
    // folders never each hold one the other waits for.
    folders.sort();
    return folders;
}

SingleInstance::Taken SingleInstance::takeLocks(const QStringList &folders, QString *heldLock)
{
    for (const QString &folder : folders) {
        const QString path = lockPathIn(folder);
        const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0) {
            m_error = QStringLiteral("cannot open the lock file %1: %2").arg(path, systemError(errno));
            releaseLocks();
            return Taken::failed;
        }
        // Held by this open file until it is closed, which the system does
        // when the process ends, however it ends.
        int locked;
        do
            locked = ::flock(file, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(file);
            releaseLocks();
            if (error == EWOULDBLOCK) {
                *heldLock = path;
                return Taken::heldElsewhere;
            }
            m_error = QStringLiteral("cannot lock %1: %2").arg(path, systemError(error));
            return Taken::failed;
        }
        m_lockFiles.push_back(file);
    }
    return Taken::all;
}

void SingleInstance::releaseLocks()
{
    for (const int file : m_lockFiles)
        ::close(file);
    m_lockFiles.clear();
}

void SingleInstance::writeHolder()
{
    const QByteArray contents = QByteArray::number(m_holder) + '\n' + QFile::encodeName(m_socketPath) + '\n';
    for (const int file : m_lockFiles) {
        if (::ftruncate(file, 0) != 0
            || ::pwrite(file, contents.constData(), size_t(contents.size()), 0) != contents.size()) {
            qWarning().noquote() << "zumlitv: cannot write the lock file:" << systemError(errno)
                                 << "; a second start will not find this one";
        }
    }
}

void SingleInstance::listen(const QStringList &folders)
{
    const QString name = socketNameFor(uint(::getuid()), folders);
    QStringList failures;
    for (const QString &folder : m_socketFolders) {
        const QString path = QDir(folder).filePath(name);
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        // A socket file left by a program that crashed: its name comes from
        // the folders whose locks this process holds, so no live process
        // listens on it.
        QLocalServer::removeServer(path);
        if (server->listen(path)) {
            m_server = std::move(server);
            m_socketPath = path;
            connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
            return;
        }
        failures << path + QStringLiteral(": ") + server->errorString();
    }
    qWarning().noquote() << "zumlitv: cannot listen for a second start ("
            + failures.join(QStringLiteral("; "))
            + QStringLiteral("); a second start will not bring this window to the front");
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

SingleInstance::Answer SingleInstance::askHolder(const QString &socketPath, const QDeadlineTimer &deadline)
{
    if (socketPath.isEmpty())
        return Answer::notListening;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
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
