#include "Keychain.h"

#include "FileKeychain.h"
#include "StandardDirectories.h"

#include <QAtomicPointer>

namespace {
QAtomicPointer<Keychain> g_override;
} // namespace

Keychain &Keychain::shared()
{
    if (Keychain *k = g_override.loadAcquire())
        return *k;
    static FileKeychain keychain(StandardDirectories::configuration() + QStringLiteral("/keychain.json"));
    return keychain;
}

void Keychain::setShared(Keychain *keychain)
{
    g_override.storeRelease(keychain);
}
