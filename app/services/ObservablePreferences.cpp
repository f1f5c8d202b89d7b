/*
 * Wraps a Preferences store and emits valueChanged only for writes made through this wrapper.
 */
#include "ObservablePreferences.h"

#include "shared/platform/Preferences.h"

ObservablePreferences::ObservablePreferences(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{ }

ObservablePreferences &ObservablePreferences::shared()
{
    // Made on the first call and never deleted.
    static auto *instance = new ObservablePreferences(Preferences::shared());
    return *instance;
}

QVariant ObservablePreferences::value(const QString &key) const
{
    return m_preferences.value(key);
}

void ObservablePreferences::setValue(const QString &key, const QVariant &value)
{
    const QVariant before = m_preferences.value(key);
    m_preferences.setValue(key, value);
    // Compares the value read back with the value before the write, so writing an equal value
    // emits nothing. Writes made to Preferences directly are not announced.
    if (m_preferences.value(key) != before)
        emit valueChanged(key);
}

bool ObservablePreferences::boolean(const QString &key, bool fallback) const
{
    return m_preferences.boolean(key).value_or(fallback);
}
