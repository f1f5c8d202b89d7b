#include "Keychain.h"

#include "FileKeychain.h"
#include "GuardedKeychain.h"
#include "SecretServiceKeychain.h"
#include "StandardDirectories.h"

#include <QAtomicPointer>

namespace {
QAtomicPointer<Keychain> g_override;
QAtomicPointer<Keychain> g_default; // once made
} // namespace

Keychain &Keychain::shared()
{
    if (Keychain *k = g_override.loadAcquire())
        return *k;
    // Never destroyed: it may be used while the program exits, and a call
    // that the Secret Service never answers may still hold it.
    static Keychain *keychain = [] {
        Keychain *made = createDefault(sharedTimeLimit).release();
        g_default.storeRelease(made);
        return made;
    }();
    return *keychain;
}

std::unique_ptr<Keychain> Keychain::createDefault(std::chrono::milliseconds timeLimit)
{
    const QString path = fallbackFilePath();
    return std::make_unique<GuardedKeychain>(
        [](QString &whyNot) -> std::shared_ptr<Keychain> {
            // The probe runs on the keychain's worker, within the time limit,
            // and never prompts.
            const SecretServiceKeychain::Readiness readiness = SecretServiceKeychain::readiness();
            if (readiness == SecretServiceKeychain::Readiness::ready)
                return std::make_shared<SecretServiceKeychain>();
            whyNot = SecretServiceKeychain::describe(readiness);
            return nullptr;
        },
        std::make_shared<FileKeychain>(path), path, timeLimit);
}

bool Keychain::flushShared(std::chrono::milliseconds timeout)
{
    if (Keychain *k = g_override.loadAcquire())
        return k->flush(timeout);
    if (Keychain *k = g_default.loadAcquire())
        return k->flush(timeout);
    return true;
}

void Keychain::decideShared()
{
    if (auto *guarded = dynamic_cast<GuardedKeychain *>(&shared()))
        guarded->decide();
}

void Keychain::setShared(Keychain *keychain)
{
    g_override.storeRelease(keychain);
}

QString Keychain::fallbackFilePath()
{
    return StandardDirectories::configuration() + QStringLiteral("/keychain.json");
}
