#pragma once

#include "Keychain.h"

// Items kept by the desktop's Secret Service (GNOME Keyring, KWallet, ...)
// through libsecret, in the default collection, as generic passwords with
// the attributes "service" and "account". Calls block until the service
// answers and may be made from any thread.
class SecretServiceKeychain : public Keychain
{
public:
    bool save(const QString &service, const QString &account, const QString &secret) override;
    std::optional<QString> load(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;

    // True when a Secret Service is reachable on the session bus and answers
    // a lookup. Bounded in time: a bus without the service answers at once.
    static bool isAvailable();
};
