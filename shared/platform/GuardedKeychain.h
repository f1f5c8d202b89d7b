#pragma once

#include "Keychain.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A keychain that never lets its callers wait on a slow store. A locked
// keyring, or a Secret Service that asks for a password with no one to
// answer, blocks libsecret's calls for as long as it likes; this layer keeps
// such calls on threads of their own and gives up on them after a time limit.
//
// - Saves and deletes are queued and return at once; one worker carries them
//   out in order. Loads answer from what this process saved, deleted or read
//   before, else wait for the worker (never much longer than the limit).
// - The primary store (the Secret Service) is made once, by decide() or the
//   first call that needs it, on a worker thread. The choice is said once on
//   the console. When it is missing or unusable, or one of its calls does
//   not finish within the limit, the process uses the fallback store (the
//   0600 file) from then on. A call that is given up on is left to
//   finish on its own thread; the primary is never used again by this
//   process.
// - An item that the primary could not take is kept in the fallback. The
//   fallback is read first, so such an item is found again by later runs,
//   and a later successful save to the primary removes the fallback's copy.
class GuardedKeychain : public Keychain
{
public:
    // Makes the primary store; nullptr when there is none or when it cannot
    // be used without asking the user (then `whyNot` says why, for the
    // console). Runs on a worker thread, within the time limit.
    using PrimaryFactory = std::function<std::shared_ptr<Keychain>(QString &whyNot)>;

    // Where an operation was carried out.
    enum class Store { undecided, primary, fallback };

    GuardedKeychain(PrimaryFactory primary, std::shared_ptr<Keychain> fallback, QString fallbackDescription,
        std::chrono::milliseconds timeLimit);
    // Carries out the queued changes (within the time limit) and stops the worker.
    ~GuardedKeychain() override;

    // Queued: true when accepted. Failures are reported on the console.
    bool save(const QString &service, const QString &account, const QString &secret) override;
    std::optional<QString> load(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;
    // Queues a load whose answer a later load takes.
    void prefetch(const QString &service, const QString &account) override;
    // Queues the choice of the store, so that it is made (and said) now
    // rather than at the first save or load.
    void decide();
    bool flush(std::chrono::milliseconds timeout) override;

    // The store used since the primary was tried (undecided before that).
    Store store() const;
    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }

private:
    struct Operation;
    struct Primary;
    enum class Outcome { done, missing, stuck };

    void enqueue(std::shared_ptr<Operation> operation);
    // The queued load of the item (queued now when there is none).
    std::shared_ptr<Operation> loadingLocked(const QString &service, const QString &account);
    void run();
    void carryOut(Operation &operation);
    Outcome onPrimary(const std::function<void(Keychain &)> &call);
    void useFallback(Outcome reason, const QString &whyNot = {});

    const std::shared_ptr<Primary> m_primary;
    const std::shared_ptr<Keychain> m_fallback;
    const QString m_fallbackDescription;
    const std::chrono::milliseconds m_timeLimit;

    mutable std::mutex m_mutex; // everything below
    std::condition_variable m_wake; // the worker: work or stop
    std::condition_variable m_idle; // flushers and loaders: an operation ended
    std::deque<std::shared_ptr<Operation>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    Store m_store = Store::undecided;
    // What this process knows of items: saved, deleted (none) or read.
    QHash<QString, std::optional<QString>> m_known;
    // Loads queued or under way, by item.
    QHash<QString, std::shared_ptr<Operation>> m_loading;
    std::thread m_worker;
};
