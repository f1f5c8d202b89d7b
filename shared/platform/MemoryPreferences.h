/*
 * Declares an in-memory Preferences; the mutex is mutable so that the const readers can lock it.
 */
#pragma once

#include "Preferences.h"

#include <QHash>
#include <QMutex>

// A store that lives in memory only (tests, previews).
class MemoryPreferences : public Preferences
{
public:
    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;

private:
    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_values;
};
