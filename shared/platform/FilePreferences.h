#pragma once

#include "Preferences.h"

#include <QHash>
#include <QMutex>

// The store kept in one JSON file. Every write replaces the file atomically.
// A file that cannot be read is moved aside (never overwritten) and reported
// once on the console; the store then starts empty.
class FilePreferences : public Preferences
{
public:
    explicit FilePreferences(const QString &filePath);

    QString filePath() const { return m_filePath; }

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;

private:
    void load();
    void saveLocked();

    QString m_filePath;
    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_values;
};
