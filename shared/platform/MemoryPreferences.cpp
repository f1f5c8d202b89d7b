/*
 * Holds preference values in a hash under one mutex. setValue passes each value through
 * normalized() first and refuses, with a warning, any value that normalized() cannot turn into one
 * it can store.
 */
#include "MemoryPreferences.h"

#include <QDebug>
#include <QMutexLocker>

QVariant MemoryPreferences::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

void MemoryPreferences::setValue(const QString &key, const QVariant &value)
{
    const QVariant stored = normalized(value);
    // A valid value that normalized() turns invalid is refused and any old value is kept. An
    // invalid value, by contrast, removes the key.
    if (value.isValid() && !stored.isValid()) {
        qWarning().noquote() << "preferences: a value of type" << value.typeName() << "cannot be stored under"
                             << key;
        return;
    }
    QMutexLocker lock(&m_mutex);
    if (stored.isValid())
        m_values.insert(key, stored);
    else
        m_values.remove(key);
}

void MemoryPreferences::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_values.remove(key);
}

bool MemoryPreferences::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QStringList MemoryPreferences::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}
