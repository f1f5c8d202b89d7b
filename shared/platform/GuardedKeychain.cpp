/*
 * Runs the saves, deletes and loads of a keychain on one worker thread, in queue order, and runs
 * each call on the primary store on a detached thread that the worker waits for only up to the
 * time limit. Callers write the newest value of each item into m_known under m_mutex before
 * queuing, so most loads answer from it at once. Other loads queue one operation per item and wait
 * on m_idle until the worker marks it done. The first call that times out or finds no primary
 * moves m_store to fallback, and onPrimary refuses every call after that.
 */
#include "GuardedKeychain.h"

#include <QDebug>

namespace {

// Puts a NUL character between service and account, so that, as long as neither part contains one,
// service "ab" with account "c" and service "a" with account "bc" give different keys; m_known and
// m_loading are keyed by it.
QString itemKey(const QString &service, const QString &account)
{
    return service + QChar(0) + account;
}

} // namespace

// Held by the queue, by m_loading and by waiting loaders through shared pointers, so it lives
// until the last of them lets go.
struct GuardedKeychain::Operation
{
    enum class Kind { save, load, remove, decide };
    Kind kind = Kind::decide;
    QString service;
    QString account;
    QString secret;
    // Loads: the answer, set by the worker under the keychain's mutex.
    bool done = false;
    // Stays empty when neither store had the item or when the primary call was missing or stuck.
    std::optional<QString> value {};
};

// The primary store, made by the first call that needs it. Used by one call
// thread at a time: a call starts only after the one before it has finished,
// and none starts after one was given up on.
struct GuardedKeychain::Primary
{
    PrimaryFactory factory;
    std::shared_ptr<Keychain> instance;
    bool made = false;
    QString whyNot; // when there is no instance

    // Calls the factory at most once, even when it returns nullptr; later calls return that same
    // result, and whyNot keeps the reason from the first try.
    Keychain *get()
    {
        if (!made) {
            made = true;
            // An empty factory gives no instance and an empty whyNot, which useFallback replaces
            // with its own message.
            instance = factory ? factory(whyNot) : nullptr;
        }
        return instance.get();
    }
};

GuardedKeychain::GuardedKeychain(PrimaryFactory primary, std::shared_ptr<Keychain> fallback,
    QString fallbackDescription, std::chrono::milliseconds timeLimit)
    : m_primary(std::make_shared<Primary>(Primary { std::move(primary), nullptr, false, {} }))
    , m_fallback(std::move(fallback))
    , m_fallbackDescription(std::move(fallbackDescription))
    , m_timeLimit(timeLimit)
{
    // The worker starts in the body, so every member it reads has been initialized before it runs.
    m_worker = std::thread([this] { run(); });
}

GuardedKeychain::~GuardedKeychain()
{
    // join below still waits for anything left in the queue after this, because run() returns only
    // once the queue is empty.
    flush(m_timeLimit * 2);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

bool GuardedKeychain::save(const QString &service, const QString &account, const QString &secret)
{
    auto operation
        = std::make_shared<Operation>(Operation { Operation::Kind::save, service, account, secret });
    {
        std::lock_guard lock(m_mutex);
        // Recording the secret before queuing lets a load right after this call answer it without
        // waiting for the worker.
        m_known.insert(itemKey(service, account), secret);
    }
    enqueue(std::move(operation));
    return true;
}

bool GuardedKeychain::remove(const QString &service, const QString &account)
{
    auto operation = std::make_shared<Operation>(Operation { Operation::Kind::remove, service, account, {} });
    {
        std::lock_guard lock(m_mutex);
        // nullopt marks the item deleted, so later loads answer none without reading either store.
        m_known.insert(itemKey(service, account), std::nullopt);
    }
    enqueue(std::move(operation));
    return true;
}

// The caller holds m_mutex. A second load of an item already being read gets the first load's
// operation back and waits on it, instead of queuing another read.
std::shared_ptr<GuardedKeychain::Operation> GuardedKeychain::loadingLocked(
    const QString &service, const QString &account)
{
    const QString key = itemKey(service, account);
    if (auto pending = m_loading.constFind(key); pending != m_loading.constEnd())
        return *pending;
    auto operation = std::make_shared<Operation>(Operation { Operation::Kind::load, service, account, {} });
    m_loading.insert(key, operation);
    m_queue.push_back(operation);
    m_wake.notify_all();
    return operation;
}

void GuardedKeychain::decide()
{
    // Its carryOut only runs a no-op on the primary, which makes the primary and settles m_store.
    auto operation = std::make_shared<Operation>();
    operation->kind = Operation::Kind::decide;
    enqueue(std::move(operation));
}

void GuardedKeychain::prefetch(const QString &service, const QString &account)
{
    std::lock_guard lock(m_mutex);
    // Known items are skipped because load answers them from m_known anyway.
    if (!m_known.contains(itemKey(service, account)))
        loadingLocked(service, account);
}

std::optional<QString> GuardedKeychain::load(const QString &service, const QString &account)
{
    std::unique_lock lock(m_mutex);
    if (const auto known = m_known.constFind(itemKey(service, account)); known != m_known.constEnd())
        return *known;
    const std::shared_ptr<Operation> operation = loadingLocked(service, account);
    // The worker finishes every operation within about the time limit (it
    // gives up on the primary then); the margin covers the file store.
    const bool answered
        = m_idle.wait_for(lock, m_timeLimit * 2 + std::chrono::seconds(2), [&] { return operation->done; });
    if (!answered) {
        qWarning().noquote() << "keychain: no answer for the item of" << account << "in time";
        // The operation stays queued; when it finishes later, run() still records its value in
        // m_known for the next load.
        return std::nullopt;
    }
    return operation->value;
}

bool GuardedKeychain::flush(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // m_busy covers the operation the worker has already popped, so an empty queue alone does not
    // count as flushed.
    return m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && !m_busy; });
}

GuardedKeychain::Store GuardedKeychain::store() const
{
    std::lock_guard lock(m_mutex);
    return m_store;
}

void GuardedKeychain::enqueue(std::shared_ptr<Operation> operation)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(operation));
    }
    m_wake.notify_all();
}

void GuardedKeychain::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Only an empty queue ends the loop, so every operation queued before stopping is still
        // carried out.
        if (m_queue.empty())
            return; // stopping
        std::shared_ptr<Operation> operation = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
        // The mutex is released during carryOut, so callers can record and queue while a slow
        // store works.
        lock.unlock();
        carryOut(*operation);
        lock.lock();
        // Set under the lock before notify_all, so a loader's predicate sees it as soon as it
        // wakes.
        operation->done = true;
        if (operation->kind == Operation::Kind::load) {
            // Only when no change of the item was made while it was read.
            const QString key = itemKey(operation->service, operation->account);
            // Removing the entry lets the next load of this item queue a fresh read instead of
            // reusing this finished one.
            m_loading.remove(key);
            if (!m_known.contains(key))
                m_known.insert(key, operation->value);
        }
        m_busy = false;
        m_idle.notify_all();
    }
}

// Returns done when the call ran on a primary, missing when the store is already fallback or no
// primary could be made, and stuck when the wait ran out.
GuardedKeychain::Outcome GuardedKeychain::onPrimary(const std::function<void(Keychain &)> &call)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_store == Store::fallback)
            return Outcome::missing;
    }
    // Shared with the detached thread, so it survives whichever of the two ends first.
    struct State
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool present = false;
        QString whyNot;
    };
    auto state = std::make_shared<State>();
    // The thread owns what it uses: it may outlive this keychain when its
    // call never returns.
    std::thread([state, primary = m_primary, call] {
        // The first call made here also makes the primary, so the factory's time counts toward
        // this call's limit.
        Keychain *keychain = primary->get();
        if (keychain)
            call(*keychain);
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->present = keychain != nullptr;
        state->whyNot = primary->whyNot;
        state->finished.notify_all();
    }).detach();

    std::unique_lock lock(state->mutex);
    if (!state->finished.wait_for(lock, m_timeLimit, [&] { return state->done; })) {
        lock.unlock();
        useFallback(Outcome::stuck);
        return Outcome::stuck;
    }
    if (!state->present) {
        const QString whyNot = state->whyNot;
        lock.unlock();
        useFallback(Outcome::missing, whyNot);
        return Outcome::missing;
    }
    lock.unlock();
    bool decided = false;
    {
        std::lock_guard storeLock(m_mutex);
        // Only the first successful call moves m_store away from undecided, so the console line
        // below is printed once.
        decided = m_store == Store::undecided;
        if (decided)
            m_store = Store::primary;
    }
    if (decided)
        qInfo().noquote() << "keychain: secrets are kept by the Secret Service";
    return Outcome::done;
}

void GuardedKeychain::useFallback(Outcome reason, const QString &whyNot)
{
    {
        std::lock_guard lock(m_mutex);
        // A second switch returns here, so the warning is printed only once.
        if (m_store == Store::fallback)
            return;
        m_store = Store::fallback;
    }
    if (reason == Outcome::stuck) {
        qWarning().noquote() << "keychain: the Secret Service did not answer within"
                             << QString::number(m_timeLimit.count()) + QStringLiteral(" ms;")
                             << "secrets are kept in" << m_fallbackDescription
                             << "(readable only by you) until the program restarts";
    } else {
        const QString why = whyNot.isEmpty() ? QStringLiteral("no Secret Service answers") : whyNot;
        qWarning().noquote() << "keychain:" << why + QStringLiteral("; secrets are kept in")
                             << m_fallbackDescription << "(readable only by you)";
    }
}

// Runs on the worker without m_mutex held, except inside store().
void GuardedKeychain::carryOut(Operation &operation)
{
    const QString &service = operation.service;
    const QString &account = operation.account;
    switch (operation.kind) {
    case Operation::Kind::decide:
        // A no-op call is enough to make the primary and settle m_store.
        onPrimary([](Keychain &) {});
        return;
    case Operation::Kind::save: {
        // The result goes through a shared_ptr because a call that was given up on may still write
        // it after this function has returned.
        auto saved = std::make_shared<bool>(false);
        // [=] copies service, account and secret into the lambda, so a detached call that outlives
        // this operation uses its own copies.
        const QString secret = operation.secret;
        if (onPrimary([=](Keychain &k) { *saved = k.save(service, account, secret); }) == Outcome::done
            && *saved) {
            // The primary holds the newest value now; an older copy kept
            // in the fallback would hide it.
            if (m_fallback->load(service, account))
                m_fallback->remove(service, account);
            return;
        }
        // Reached when the primary was missing, was stuck or returned false.
        if (!m_fallback->save(service, account, secret)) {
            qWarning().noquote() << "keychain: the item of" << account << "could not be stored anywhere";
        } else if (store() != Store::fallback) {
            qWarning().noquote() << "keychain: the Secret Service did not take the item of" << account
                                 << "; it is kept in" << m_fallbackDescription << "(readable only by you)";
        }
        return;
    }
    case Operation::Kind::load: {
        // An item the primary could not take lives in the fallback.
        if (auto value = m_fallback->load(service, account)) {
            operation.value = std::move(value);
            return;
        }
        auto value = std::make_shared<std::optional<QString>>();
        if (onPrimary([=](Keychain &k) { *value = k.load(service, account); }) == Outcome::done)
            operation.value = *value;
        return;
    }
    case Operation::Kind::remove: {
        auto removed = std::make_shared<bool>(false);
        const Outcome outcome = onPrimary([=](Keychain &k) { *removed = k.remove(service, account); });
        // The item may live in either store, so both are asked to remove it.
        const bool fromFallback = m_fallback->remove(service, account);
        if ((outcome == Outcome::done && !*removed) || !fromFallback)
            qWarning().noquote() << "keychain: the item of" << account << "could not be deleted";
        return;
    }
    }
}
