#pragma once

#include "Preferences.h"

#include <QHash>
#include <QMutex>
#include <QWaitCondition>

#include <thread>

// The store kept in one JSON file. Values are held in memory; neither
// readers nor writers wait for the disk. Changes are written by a thread of
// the store's own, which replaces the file atomically (QSaveFile) with the
// newest state: writes are coalesced, concurrent changes are never lost, and
// the file only ever moves forward through the states the changes made (an
// older state never replaces a newer one). `flush` waits for the file to
// hold every change made before it; the destructor flushes.
//
// A file that cannot be read (bad JSON, an entry of unknown type) is moved
// aside to "<file>.corrupt-<time>" and reported once on the console; the
// readable entries are kept. The original is never overwritten: when it
// cannot be moved aside the store works in memory only.
class FilePreferences : public Preferences
{
public:
    explicit FilePreferences(const QString &filePath);
    ~FilePreferences() override;
    FilePreferences(const FilePreferences &) = delete;
    FilePreferences &operator=(const FilePreferences &) = delete;

    QString filePath() const { return m_filePath; }
    // Where an unreadable file was moved at load (empty when none was).
    QString corruptFilePath() const { return m_corruptFilePath; }

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;
    QStringList keys() const override;
    void flush() override;

private:
    void load();
    // Records a change made under m_mutex and wakes the writer.
    void changedLocked();
    void writeLoop();
    // Replaces the file with `values`; false when it could not.
    bool write(const QHash<QString, QVariant> &values) const;

    QString m_filePath;
    QString m_corruptFilePath;
    bool m_writable = true;

    mutable QMutex m_mutex; // guards everything below
    QHash<QString, QVariant> m_values;
    quint64 m_generation = 0; // rises with every change
    quint64 m_written = 0; // the newest generation the writer has handled
    bool m_stopping = false;
    QWaitCondition m_wake; // the writer: a change or the end
    QWaitCondition m_caughtUp; // flushers: the writer handled a generation
    std::thread m_writer; // started by the first change
};
