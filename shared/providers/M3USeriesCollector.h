#pragma once

#include "shared/model/Season.h"
#include "shared/model/Series.h"
#include "shared/providers/M3UClassifier.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QThreadPool;

// One series line of a playlist.
struct M3USeriesEpisodeEntry
{
    QString title; // the entry's full name
    QString url;
    int season = 0;
    int episode = 0;
    std::optional<QString> cover; // the line's logo
};

// The episodes of one show, in playlist order. The show name and the group
// are those of the show's first line; the cover is the first logo met.
struct M3USeriesBucket
{
    QString showName;
    QString categoryId;
    QString categoryName;
    std::optional<QString> cover;
    QList<M3USeriesEpisodeEntry> episodes;
};

// Gathers the series lines of one parse into shows (keyed by the show name
// lower-cased) and builds the Series records at the end. One collector
// belongs to one parse; it is not thread-safe.
class M3USeriesCollector
{
public:
    // Adds one series line. The show, season and episode come from the
    // title (parseSeriesEpisode); without them the show is the whole title,
    // the season 1 and the episode the show's line count plus one.
    void add(const QString &title, const QString &url, const QString &groupId, const QString &groupName,
        const std::optional<QString> &logo);
    // The same with the title already split (or known not to split).
    void add(const QString &title, const QString &url, const QString &groupId, const QString &groupName,
        const std::optional<QString> &logo, const std::optional<M3USeriesEpisode> &split);
    // The same with the show's key already made (showKey of the show name:
    // the split's, else the title).
    void add(const QString &key, const QString &title, const QString &url, const QString &groupId,
        const QString &groupName, const std::optional<QString> &logo,
        const std::optional<M3USeriesEpisode> &split);

    // The key that gathers the lines of one show: the name lower-cased, so
    // that canonically equivalent spellings (composed or decomposed letters)
    // are one key.
    static QString showKey(const QString &showName);

    // The series, sorted by show name (case-insensitive, in the user's
    // locale; equal names keep the order of their first lines) and numbered
    // from `firstNumber` on; built on the pool's threads when one is given.
    QList<Series> buildSeries(qint64 firstNumber, QThreadPool *pool = nullptr) const;

    // One season of series `seriesNumber`: the entries sorted by episode
    // number (stable), each made an Episode.
    static Season makeSeason(int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber);

    const QList<M3USeriesBucket> &buckets() const { return m_buckets; }
    bool isEmpty() const { return m_buckets.isEmpty(); }

private:
    QHash<QString, qsizetype> m_index; // show key -> bucket
    QList<M3USeriesBucket> m_buckets; // in order of first line
};
