#pragma once

#include <QString>

#include <optional>

// Generic-password items addressed by service and account. Calls are
// synchronous and may be made from any thread.
class Keychain
{
public:
    virtual ~Keychain() = default;

    // The keychain of the running program: the Secret Service when one
    // answers, else a file readable only by the user.
    static Keychain &shared();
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
};
