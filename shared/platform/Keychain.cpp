#include "Keychain.h"

#include "FileKeychain.h"
#include "SecretServiceKeychain.h"
#include "StandardDirectories.h"

#include <QAtomicPointer>
#include <QDebug>

namespace {
QAtomicPointer<Keychain> g_override;

Keychain *makeDefault()
{
    if (SecretServiceKeychain::isAvailable())
        return new SecretServiceKeychain;
    const QString path = Keychain::fallbackFilePath();
    qWarning().noquote() << "keychain: no Secret Service answers; secrets are kept in" << path
                         << "(readable only by you)";
    return new FileKeychain(path);
}
} // namespace

Keychain &Keychain::shared()
{
    if (Keychain *k = g_override.loadAcquire())
        return *k;
    // Probed once; never destroyed (it may be used while the program exits).
    static Keychain *keychain = makeDefault();
    return *keychain;
}

void Keychain::setShared(Keychain *keychain)
{
    g_override.storeRelease(keychain);
}

QString Keychain::fallbackFilePath()
{
    return StandardDirectories::configuration() + QStringLiteral("/keychain.json");
}
