/*
 * Declares a keychain whose items last only as long as the object, with a mutex for calls from any
 * thread.
 */
#pragma once

#include "Keychain.h"

#include <QHash>
#include <QMutex>

// Items kept in memory only (tests).
class MemoryKeychain : public Keychain
{
public:
    bool save(const QString &service, const QString &account, const QString &secret) override;
    std::optional<QString> load(const QString &service, const QString &account) override;
    bool remove(const QString &service, const QString &account) override;

private:
    QMutex m_mutex;
    QHash<QString, QString> m_items;
};
