/*
 * Forwards saves, loads, prefetches and deletes to a keychain under one fixed service name, and
 * logs a failed save or delete instead of reporting it.
 */
#include "KeychainService.h"

#include "shared/platform/Keychain.h"

#include <QDebug>

const QString KeychainService::serviceName = QStringLiteral("dur.azuvadu.redazodi");

// Only a reference is kept, so the keychain must outlive this service.
KeychainService::KeychainService(Keychain &keychain)
    : m_keychain(keychain)
{ }

KeychainService::KeychainService()
    : m_keychain(Keychain::shared())
{ }

void KeychainService::save(const QString &value, const QString &account) const
{
    if (!m_keychain.save(serviceName, account, value))
        qWarning().noquote() << "[Keychain] could not save the item of" << account;
}

std::optional<QString> KeychainService::load(const QString &account) const
{
    return m_keychain.load(serviceName, account);
}

void KeychainService::prefetch(const QString &account) const
{
    m_keychain.prefetch(serviceName, account);
}

void KeychainService::remove(const QString &account) const
{
    if (!m_keychain.remove(serviceName, account))
        qWarning().noquote() << "[Keychain] could not delete the item of" << account;
}

QString KeychainService::playlistAccount(const QUuid &playlistId)
{
    // The UUID text has no braces and its hex letters are upper case, so the same id always maps
    // to the same account.
    return QStringLiteral("playlist_") + playlistId.toString(QUuid::WithoutBraces).toUpper();
}
