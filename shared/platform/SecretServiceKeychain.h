#pragma once

#include "Keychain.h"

// Items kept by the desktop's Secret Service (GNOME Keyring, KWallet, ...)
// through libsecret, in the default collection, as generic passwords with
// the attributes "service" and "account". Calls block until the service
// answers and may be made from any thread. None of them asks the user for a
// password: while the default keyring is missing or locked they fail (saves)
// or find nothing (loads), and say so on the console.
class SecretServiceKeychain : public Keychain
{
public:
    bool save(const QString &service, const QString &account, const QString &secret) override;
    std::optional<QString> load(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;

    // Whether items can be kept without the user being asked anything: a
    // Secret Service on the session bus with a default keyring that is
    // unlocked. Asking never prompts (a missing keyring would have to be
    // made, a locked one unlocked, both with a password dialog).
    enum class Readiness { ready, noService, noDefaultKeyring, locked, failed };
    static Readiness readiness();
    static bool isAvailable() { return readiness() == Readiness::ready; }
    // For the console: why items are not kept there.
    static QString describe(Readiness readiness);
};
