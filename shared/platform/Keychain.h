#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Generic-password items addressed by service and account. Calls may be made
// from any thread. A keychain may carry out saves and deletes after the call
// returns; later loads of the same process see them at once.
class Keychain
{
public:
    virtual ~Keychain() = default;

    // The keychain of the running program: the Secret Service when one
    // answers in time with an open default keyring, else a file readable
    // only by the user. Its calls never
    // wait on the Secret Service for much longer than `sharedTimeLimit`.
    static Keychain &shared();
    static constexpr std::chrono::milliseconds sharedTimeLimit { 3000 };
    // That keychain, over the Secret Service of this session with the given
    // time limit and the fallback file (a separate instance: tools, tests).
    static std::unique_ptr<Keychain> createDefault(std::chrono::milliseconds timeLimit);
    // Waits until the shared keychain has stored the changes made so far,
    // within `timeout` (when it was never used, returns at once). At quit.
    static bool flushShared(std::chrono::milliseconds timeout);
    // Has the shared keychain choose its store now (in the background) and
    // say on the console which one it uses. At start.
    static void decideShared();
    // Replaces the shared keychain (tests). The caller keeps ownership;
    // nullptr returns to the default.
    static void setShared(Keychain *keychain);
    // The file that keeps the items where no Secret Service answers.
    static QString fallbackFilePath();

    // Saves (replacing any item of the same service and account).
    virtual bool save(const QString &service, const QString &account, const QString &secret) = 0;
    virtual std::optional<QString> load(const QString &service, const QString &account) = 0;
    // True when no item remains (also when there was none).
    virtual bool remove(const QString &service, const QString &account) = 0;
    // Starts reading an item so that a later load answers sooner (nothing
    // where loads are quick anyway).
    virtual void prefetch(const QString &service, const QString &account)
    {
        (void)service;
        (void)account;
    }
    // Waits until the changes accepted so far are stored; false when
    // `timeout` passed first.
    virtual bool flush(std::chrono::milliseconds timeout)
    {
        (void)timeout;
        return true;
    }
};
