#pragma once

#include "Preferences.h"

#include <QHash>
#include <QMutex>

// The store kept in one JSON file. Every change replaces the file atomically
// (QSaveFile). Values are held in memory; readers never wait for the disk.
// Writers from several threads are serialised and coalesced: a write takes
// the newest state, so concurrent changes are never lost and an older state
// never replaces a newer one on disk.
//
// A file that cannot be read (bad JSON, an entry of unknown type) is moved
// aside to "<file>.corrupt-<time>" and reported once on the console; the
// readable entries are kept. The original is never overwritten: when it
// cannot be moved aside the store works in memory only.
class FilePreferences : public Preferences
{
public:
    explicit FilePreferences(const QString &filePath);

    QString filePath() const { return m_filePath; }
    // Where an unreadable file was moved at load (empty when none was).
    QString corruptFilePath() const { return m_corruptFilePath; }

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;

private:
    void load();
    void persist(quint64 generation);

    QString m_filePath;
    QString m_corruptFilePath;
    bool m_writable = true;

    mutable QMutex m_mutex; // guards m_values and m_generation
    QHash<QString, QVariant> m_values;
    quint64 m_generation = 0; // rises with every change

    QMutex m_writeMutex; // one writer of the file at a time
    quint64 m_written = 0; // generation that the file holds (under m_writeMutex)
};
