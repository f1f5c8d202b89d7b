/*
 * Binds one key of ObservablePreferences as a QML property and relays that key's valueChanged.
 */
#include "PreferenceValue.h"

#include "ObservablePreferences.h"

PreferenceValue::PreferenceValue(QObject *parent)
    : PreferenceValue(ObservablePreferences::shared(), parent)
{ }

PreferenceValue::PreferenceValue(ObservablePreferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    connect(&preferences, &ObservablePreferences::valueChanged, this, [this](const QString &key) {
        if (key == m_key)
            emit valueChanged();
    });
}

void PreferenceValue::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    emit keyChanged();
    // A new key means a new value, so both signals fire.
    emit valueChanged();
}

QVariant PreferenceValue::value() const
{
    return m_key.isEmpty() ? QVariant() : m_preferences.value(m_key);
}

void PreferenceValue::setValue(const QVariant &value)
{
    // With no key the write is dropped. Otherwise the notify signal comes back through the
    // connection above, and only if the stored value changed.
    if (!m_key.isEmpty())
        m_preferences.setValue(m_key, value);
}
