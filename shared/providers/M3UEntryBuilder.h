#pragma once

#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/providers/M3UClassifier.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <memory_resource>
#include <optional>
#include <utility>
#include <vector>

// One series line, classified and split, waiting for the series collector
// (which needs the lines of the whole playlist in order).
struct M3USeriesLine
{
    QString title;
    QString url;
    QString groupId;
    QString groupName;
    std::optional<QString> logo;
    std::optional<M3USeriesEpisode> split;
};

// A channel or a film of a run, read and classified, whose record is made
// once the whole playlist is known (M3UPlaylistAssembler places it in the
// final list).
struct M3UChannelDraft
{
    qint64 number = 0;
    QString id;
    QString name;
    QString url;
    QString group; // empty: none
    std::optional<QString> logo;
    std::optional<QString> tvgId;
};

struct M3UMovieDraft
{
    qint64 number = 0;
    QString id;
    QString name;
    QString url;
    QString group; // empty: none
    std::optional<QString> logo;
    std::optional<QString> extension;
};

// What a run of consecutive entries gave. The lists live in the parse's
// memory resource until the records are placed.
struct M3UBatchResult
{
    explicit M3UBatchResult(std::pmr::memory_resource *memory = std::pmr::get_default_resource())
        : channels(memory)
        , movies(memory)
        , series(memory)
    { }

    std::pmr::vector<M3UChannelDraft> channels;
    std::pmr::vector<M3UMovieDraft> movies;
    std::pmr::vector<M3USeriesLine> series;
    // Groups that earn a category, by kind, in order of first use.
    QList<std::pair<Category::CategoryType, QString>> categories;
};

// Reads finished entries (an "#EXTINF:" line and its address, with the
// entry's number): reads the attributes, names the entry, classifies it and
// keeps a channel or film draft or a series line. Each distinct group text
// is decoded and judged once. One builder serves one thread.
class M3UEntryBuilder
{
public:
    explicit M3UEntryBuilder(std::pmr::memory_resource *memory = std::pmr::get_default_resource());
    ~M3UEntryBuilder();
    M3UEntryBuilder(const M3UEntryBuilder &) = delete;
    M3UEntryBuilder &operator=(const M3UEntryBuilder &) = delete;

    // `extinf` and `address` are trimmed lines (UTF-8).
    void add(qint64 number, QByteArrayView extinf, QByteArrayView address);
    // What was read, in lists of exactly the right size in the memory
    // resource.
    M3UBatchResult take();

    // The records of drafts, with the texts moved out of the drafts.
    static void makeChannel(Channel &channel, M3UChannelDraft &&draft);
    static void makeMovie(Movie &movie, M3UMovieDraft &&draft);

private:
    struct Group
    {
        QString text;
        M3UClassifier::GroupHint hint = M3UClassifier::GroupHint::none;
        bool categorises = false; // not exactly "uncategorized"
        bool noted[3] = { false, false, false };
    };
    Group &group(QByteArrayView bytes);

public:
    // Lists that fill while entries are read; kept per thread from run to
    // run, so their memory is in place already (internal).
    struct Scratch
    {
        std::vector<M3UChannelDraft> channels;
        std::vector<M3UMovieDraft> movies;
        std::vector<M3USeriesLine> series;
    };

private:
    std::pmr::memory_resource *m_memory;
    QHash<QByteArray, Group> m_groups;
    Scratch m_scratch;
    QList<std::pair<Category::CategoryType, QString>> m_categories;
};
