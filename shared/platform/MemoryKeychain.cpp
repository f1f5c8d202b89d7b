/*
 * Keeps items in one hash keyed by service and account joined with a NUL, and takes one mutex for
 * every call, so calls may come from any thread.
 */
#include "MemoryKeychain.h"

#include <QMutexLocker>

namespace {
QString itemKey(const QString &service, const QString &account)
{
    return service + QChar(0) + account;
}
} // namespace

bool MemoryKeychain::save(const QString &service, const QString &account, const QString &secret)
{
    QMutexLocker lock(&m_mutex);
    m_items.insert(itemKey(service, account), secret);
    return true;
}

std::optional<QString> MemoryKeychain::load(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_items.constFind(itemKey(service, account));
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryKeychain::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    // Returns true even when there was no item, because what counts is that none remains.
    m_items.remove(itemKey(service, account));
    return true;
}
