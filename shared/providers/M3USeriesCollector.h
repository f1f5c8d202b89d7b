#pragma once

#include "shared/model/Season.h"
#include "shared/model/Series.h"
#include "shared/providers/M3UClassifier.h"
#include "shared/providers/M3USeriesRecords.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class M3UHugeArena;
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

// The series lines of consecutive playlist entries, gathered by show as
// they come, so a show's key is made once per run of its lines rather than
// once per line. A line keeps its title and address as the playlist's
// UTF-8 bytes (decoded only when its episode is read), and lines of one
// logo share its text.
class M3USeriesRun
{
public:
    // Adds one line. `showName` is the show the line belongs to: the show
    // of the split title, else the whole title. `title` and `url` are the
    // UTF-8 bytes the title and the address were decoded from. `split`
    // gives the season and the episode read from the title (none: season 1,
    // the episode counted among the show's lines).
    struct Numbers
    {
        int season = 0;
        int episode = 0;
    };
    void add(QStringView showName, QByteArrayView title, QByteArrayView url, std::optional<QStringView> logo,
        const QString &groupId, std::optional<Numbers> split);

    bool isEmpty() const { return m_lines.empty(); }

    // The lines added so far, held at exactly their number, with their
    // bytes copied into `memory` (which must outlive them); this run is
    // left empty with its buffers kept, ready for the next lines.
    M3USeriesRun take(std::pmr::memory_resource *memory);

private:
    friend class M3USeriesCollector;
    // A line is kept small (a large playlist has hundreds of thousands).
    struct Line
    {
        // The title bytes followed by the address bytes: while the line is
        // in the run that reads it, their offset in the run's bytes; once
        // taken, their address.
        quintptr text = 0;
        quint32 titleSize = 0;
        quint32 urlSize = 0;
        quint32 logo = 0; // 1 + its place in the logos; 0: none
        qint32 season = 0;
        qint32 episode = 0;
        bool split = false;
    };
    struct Show
    {
        QString key;
        QString name; // of the show's first line in the run
        QString groupId;
        std::vector<quint32> lines; // in playlist order
    };

    std::vector<Line> m_lines;
    std::vector<Show> m_shows; // in order of their first line
    QHash<QString, qsizetype> m_index; // show key -> show
    QString m_lastName; // the show name of the line added last
    qsizetype m_lastShow = -1;
    std::vector<QString> m_logos; // each logo once per run of lines with it
    std::string m_bytes; // the lines' titles and addresses
};

// Gathers the series lines of one parse into shows (keyed by the show name
// lower-cased) and orders them into series, seasons and episodes at the
// end. One collector belongs to one parse; it is not thread-safe.
class M3USeriesCollector
{
public:
    M3USeriesCollector();
    ~M3USeriesCollector();
    M3USeriesCollector(const M3USeriesCollector &) = delete;
    M3USeriesCollector &operator=(const M3USeriesCollector &) = delete;

    // Adds one series line. The show, season and episode come from the
    // title (parseSeriesEpisode); without them the show is the whole title,
    // the season 1 and the episode the show's line count plus one. A series
    // keeps its group as its category id (no series carries a group name).
    void add(const QString &title, const QString &url, const QString &groupId, const QString &groupName,
        const std::optional<QString> &logo);
    // The same with the title already split (or known not to split).
    void add(const QString &title, const QString &url, const QString &groupId, const QString &groupName,
        const std::optional<QString> &logo, const std::optional<M3USeriesEpisode> &split);
    // Adds the lines of a run (taken), after every line added so far.
    void add(M3USeriesRun run);

    // The key that gathers the lines of one show: the name lower-cased, so
    // that canonically equivalent spellings (composed or decomposed letters)
    // are one key.
    static QString showKey(const QString &showName);

    // The series, sorted by show name (case-insensitive, in the user's
    // locale; equal names keep the order of their first lines) and numbered
    // from `firstNumber` on, their seasons ascending and a season's episodes
    // by number (lines of equal numbers in playlist order); ordered on the
    // pool's threads when one is given. `memory` holds the bytes of the
    // runs added. The collector is empty after.
    std::shared_ptr<const M3USeriesRecords> buildRecords(
        qint64 firstNumber, std::shared_ptr<const void> memory = {}, QThreadPool *pool = nullptr);
    // The same, made into records.
    QList<Series> buildSeries(qint64 firstNumber, QThreadPool *pool = nullptr);

    // One season of series `seriesNumber`: the entries sorted by episode
    // number (stable), each made an Episode; a new season id each time.
    static Season makeSeason(int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber);

    bool isEmpty() const { return m_buckets.empty(); }

private:
    // The lines of one show, in playlist order. The show name and the group
    // are those of the show's first line; the cover is the first logo met.
    struct Bucket
    {
        QString showName;
        QString categoryId;
        std::optional<QString> cover;
        std::vector<M3USeriesRun::Line> lines; // their logos numbered in `logos`
        QList<QString> logos;
    };

    // Moves the show's lines of the run into its bucket.
    void merge(M3USeriesRun &run, const M3USeriesRun::Show &show);
    static M3USeriesRecords::Show order(Bucket &bucket, qint64 number);

    M3USeriesRun m_single; // for lines added one by one
    std::shared_ptr<M3UHugeArena> m_singleMemory; // their bytes
    QHash<QString, qsizetype> m_index; // show key -> bucket
    std::vector<Bucket> m_buckets; // in order of first line
};
