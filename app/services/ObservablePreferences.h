#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class Preferences;

// The preferences with a change signal, for keys that views watch (such as
// "hasCompletedOnboarding"). Writes that go through here are announced with
// `valueChanged(key)`; views read with `value(key)` or through a
// PreferenceValue. Main thread only.
class ObservablePreferences : public QObject
{
    Q_OBJECT
public:
    explicit ObservablePreferences(Preferences &preferences, QObject *parent = nullptr);

    // The instance over Preferences::shared(), made on first use.
    static ObservablePreferences &shared();

    Q_INVOKABLE QVariant value(const QString &key) const;
    // Stores (an invalid value removes) and announces a real change.
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    Q_INVOKABLE bool boolean(const QString &key, bool fallback = false) const;

    Preferences &preferences() const { return m_preferences; }

signals:
    void valueChanged(const QString &key);

private:
    Preferences &m_preferences;
};
