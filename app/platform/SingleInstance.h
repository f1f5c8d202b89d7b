#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QDeadlineTimer;

// One running program per set of preferences and data. Each folder it
// guards holds a lock file, "instance.lock", that the running program keeps
// locked while it lives. The lock belongs to the open file, not to what the
// file says: the system lets go of it when the process ends, however it
// ends, so nothing a killed run leaves behind stops a start, and the same
// folder reached by another path is the same lock. The lock file names the
// holder and the socket it listens on, where a later start asks it to show
// its window and then ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        primary, // this process runs the program
        handedOver, // the running one showed its window; this one ends
        unreachable, // one runs but did not answer in time
        failed, // no lock could be taken; errorString() says why
    };

    // `guardedFolders`: the folders only one program at a time may use,
    // made when missing. `socketFolders`: where the socket may go, the
    // first that takes one.
    SingleInstance(QStringList guardedFolders, QStringList socketFolders, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The program's preferences and data folders.
    static QStringList defaultGuardedFolders();
    // $XDG_RUNTIME_DIR, then the temporary folder.
    static QStringList defaultSocketFolders();
    // The lock file in a guarded folder.
    static QString lockPathIn(const QString &folder);
    // Named after the user and a hash of the guarded folders' canonical
    // paths: starts with other folders never share a name.
    static QString socketNameFor(uint userId, const QStringList &canonicalFolders);

    // Takes the lock and listens, or hands over to the holder, waiting at
    // most `patience` for it to answer.
    Role claim(std::chrono::milliseconds patience);
    // Claims for a start of the program. When this start is to end, says
    // why on the console and gives the exit status.
    std::optional<int> claimForStart(std::chrono::milliseconds patience);
    // Stops taking requests but keeps the lock (the program is ending and
    // still writing its files): a later start waits for the lock instead.
    void stopAnswering();
    // The process that holds the lock as far as its lock file says (0 when
    // unknown).
    qint64 holder() const { return m_holder; }
    // Where this program listens (empty when it does not).
    QString socketPath() const { return m_socketPath; }
    QString errorString() const { return m_error; }

signals:
    // A later start asked for the window (primary only). Handlers run before
    // that start is told it may end.
    void activationRequested();

private:
    enum class Answer { activated, silent, notListening };
    enum class Taken { all, heldElsewhere, failed };

    std::optional<QStringList> canonicalFolders();
    Taken takeLocks(const QStringList &folders, QString *heldLock);
    void releaseLocks();
    void listen(const QStringList &folders);
    void writeHolder();
    void onConnection();
    static Answer askHolder(const QString &socketPath, const QDeadlineTimer &deadline);

    const QStringList m_guardedFolders;
    const QStringList m_socketFolders;
    std::vector<int> m_lockFiles; // open, locked
    std::unique_ptr<QLocalServer> m_server;
    QString m_socketPath;
    qint64 m_holder = 0;
    QString m_error;
};
