#pragma once

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

// One running program per set of preferences and databases. The first start
// holds a lock file and listens on a local socket beside it; a later start
// with the same configuration and data folders asks that one to show its
// window and then ends. Starts with other folders (other users, test homes)
// never meet. A lock or socket left by a program that crashed is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        primary, // this process runs the program
        handedOver, // the running one showed its window; this one ends
        unreachable, // one runs but did not answer in time
    };

    // `basePath`: the lock is basePath + ".lock", the socket basePath + ".socket".
    explicit SingleInstance(QString basePath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // In $XDG_RUNTIME_DIR (else the temporary folder), named after the user
    // and a hash of the configuration and data folders.
    static QString defaultBasePath();
    static QString basePathFor(
        const QString &runtimeFolder, uint userId, const QString &configFolder, const QString &dataFolder);

    // Takes the lock and listens, or hands over to the holder, waiting at
    // most `patience` for it to answer.
    Role claim(std::chrono::milliseconds patience);
    // Stops taking requests but keeps the lock (the program is ending and
    // still writing its files): a later start waits for the lock instead.
    void stopAnswering();
    // The process that holds the lock (0 when unknown).
    qint64 holder() const;
    QString socketPath() const { return m_basePath + QStringLiteral(".socket"); }

signals:
    // A later start asked for the window (primary only). Handlers run before
    // that start is told it may end.
    void activationRequested();

private:
    enum class Answer { activated, silent, notListening };

    void listen();
    void onConnection();
    Answer askHolder(const QDeadlineTimer &deadline);

    const QString m_basePath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
