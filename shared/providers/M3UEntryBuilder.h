#pragma once

#include "shared/model/Category.h"
#include "shared/providers/M3UClassifier.h"
#include "shared/providers/M3UCompactRecords.h"
#include "shared/providers/M3USeriesCollector.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <memory_resource>
#include <optional>
#include <utility>
#include <vector>

// What a run of consecutive entries gave: its channels and films as
// compact records (their texts and entries in the parse's memory), its
// series lines gathered by show, and the groups that earn a category, by kind, in order of
// first use.
struct M3UBatchResult
{
    M3UCompactRecords::Run channels;
    M3UCompactRecords::Run movies;
    qsizetype channelBytes = 0; // what each kind's run occupies
    qsizetype movieBytes = 0;
    M3USeriesRun series;
    QList<std::pair<Category::CategoryType, QString>> categories;
};

// Reads finished entries (an "#EXTINF:" line and its address, with the
// entry's number): reads the attributes, names the entry, classifies it and
// keeps a channel or film as a compact record or a series line. Each
// distinct group text is decoded and judged once. One builder serves one
// thread.
class M3UEntryBuilder
{
public:
    // The records are placed in `memory`, which must outlive them.
    explicit M3UEntryBuilder(std::pmr::memory_resource *memory);
    ~M3UEntryBuilder();
    M3UEntryBuilder(const M3UEntryBuilder &) = delete;
    M3UEntryBuilder &operator=(const M3UEntryBuilder &) = delete;

    // `extinf` and `address` are trimmed lines (UTF-8).
    void add(qint64 number, QByteArrayView extinf, QByteArrayView address);
    // What was read; the records' texts and entries are copied into the
    // memory resource, at exactly their size.
    M3UBatchResult take();

private:
    struct Group
    {
        QString text;
        M3UClassifier::GroupHint hint = M3UClassifier::GroupHint::none;
        bool categorises = false; // not exactly "uncategorized"
        // For the builder numbered `builder` (the others' are stale):
        quint64 builder = 0;
        bool noted[3] = { false, false, false };
        qint32 index = 0; // in m_groupTexts
    };
    // The groups met on this thread, by their bytes: a playlist repeats its
    // groups in every run of entries, and the text and hint depend on the
    // bytes alone, so they are decoded and judged once, and the table is
    // not made again (and its memory claimed again) for every run.
    static QHash<QByteArray, Group> &knownGroups();
    Group &group(QByteArrayView bytes);
    // The index of the shared prefix that `bytes` begin with (the part up
    // to the last "/"), which is then cut off them; -1 (bytes unchanged)
    // without a "/" or once a run has many prefixes.
    qint32 sharedPrefix(QByteArrayView &bytes);
    static constexpr qsizetype kMaxPrefixes = 64;

public:
    // Lists that fill while entries are read; kept per thread from run to
    // run, so their memory is in place already (internal).
    struct Scratch
    {
        std::string channelText, movieText;
        std::vector<M3UCompactRecords::Entry> channels, movies;
        M3USeriesRun series;
    };

private:
    std::pmr::memory_resource *m_memory;
    quint64 m_number; // of this builder among all
    QList<QString> m_groupTexts;
    QHash<QString, qint32> m_extensionIndex;
    QList<QString> m_extensions;
    QHash<QByteArray, qint32> m_prefixIndex;
    QList<QByteArray> m_prefixes;
    Scratch m_scratch;
    QString m_nameBuffer, m_urlBuffer, m_logoBuffer; // the entry's texts, decoded
    QList<std::pair<Category::CategoryType, QString>> m_categories;
};
