#pragma once

#include "shared/model/Season.h"
#include "shared/model/Series.h"
#include "shared/providers/M3UClassifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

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
// once per line. A line keeps its title and address as the texts its
// episode will hold (made once, in one block), and lines of one logo share
// its text.
class M3USeriesRun
{
public:
    // Adds one line. `showName` is the show the line belongs to: the show
    // of the split title, else the whole title. `split` gives the season
    // and the episode read from the title (none: season 1, the episode
    // counted among the show's lines).
    struct Numbers
    {
        int season = 0;
        int episode = 0;
    };
    void add(QStringView showName, QStringView title, QStringView url, std::optional<QStringView> logo,
        const QString &groupId, std::optional<Numbers> split);

    bool isEmpty() const { return m_lines.empty(); }

    // The lines added so far, held at exactly their number; this run is
    // left empty with its buffers kept, ready for the next lines.
    M3USeriesRun take();

private:
    friend class M3USeriesCollector;
    // A line is kept small (a large playlist has hundreds of thousands):
    // its address follows the title in the title's block of memory, and its
    // logo is a number in a list of logos.
    struct Line
    {
        QString title; // (its block holds the address after it)
        quint32 urlSize = 0;
        quint32 logo = 0; // 1 + its place in the logos; 0: none
        int season = 0;
        int episode = 0;
        bool split = false;
    };
    // The address of a line, sharing the title's block.
    static QString url(const Line &line);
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

    // The titles and addresses of the lines lie one after another in shared
    // blocks (each string holds one reference to its block): one allocation
    // per block instead of one per line. The block being filled stays with
    // this run when its lines are taken.
    static constexpr qsizetype kBlockChars = 16 * 1024;
    QString titleWithUrl(QStringView title, QStringView url);
    // The block being filled, and where. A copy of a run starts a block of
    // its own (two runs never write into one block); a move hands it over.
    struct Filling
    {
        QString::DataPointer block;
        char16_t *cursor = nullptr;
        qsizetype room = 0;

        Filling() = default;
        Filling(const Filling &) { }
        Filling &operator=(const Filling &other)
        {
            if (this != &other)
                *this = Filling();
            return *this;
        }
        Filling(Filling &&other) noexcept
            : block(std::move(other.block))
            , cursor(std::exchange(other.cursor, nullptr))
            , room(std::exchange(other.room, 0))
        { }
        Filling &operator=(Filling &&other) noexcept
        {
            block = std::move(other.block);
            cursor = std::exchange(other.cursor, nullptr);
            room = std::exchange(other.room, 0);
            return *this;
        }
    };
    Filling m_filling;
};

// Gathers the series lines of one parse into shows (keyed by the show name
// lower-cased) and builds the Series records at the end. One collector
// belongs to one parse; it is not thread-safe.
class M3USeriesCollector
{
public:
    // Adds one series line. The show, season and episode come from the
    // title (parseSeriesEpisode); without them the show is the whole title,
    // the season 1 and the episode the show's line count plus one. A series
    // keeps its group as its category id (no series carries a group name).
    void add(const QString &title, const QString &url, const QString &groupId, const QString &groupName,
        const std::optional<QString> &logo);
    // The same with the title already split (or known not to split).
    void add(const QString &title, const QString &url, const QString &groupId, const QString &groupName,
        const std::optional<QString> &logo, const std::optional<M3USeriesEpisode> &split);
    // Adds the lines of a run, after every line added so far.
    void add(M3USeriesRun run);

    // The key that gathers the lines of one show: the name lower-cased, so
    // that canonically equivalent spellings (composed or decomposed letters)
    // are one key.
    static QString showKey(const QString &showName);

    // The series, sorted by show name (case-insensitive, in the user's
    // locale; equal names keep the order of their first lines) and numbered
    // from `firstNumber` on; built on the pool's threads when one is given.
    // The lines go into the episodes: the collector is empty after.
    QList<Series> buildSeries(qint64 firstNumber, QThreadPool *pool = nullptr);

    // One season of series `seriesNumber`: the entries sorted by episode
    // number (stable), each made an Episode.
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
        std::vector<QString> logos;
    };
    // The episodes of one season, made in the order they are added
    // (position 1, 2, ... numbers an episode whose number is below 1).
    class EpisodeMaker
    {
    public:
        // Equal file extensions of a series' episodes share one text in
        // `extensions`.
        EpisodeMaker(qint64 seriesNumber, int seasonNumber, qsizetype count, QList<QString> &extensions);
        void add(int episodeNumber, QString title, QString url, std::optional<QString> cover);
        Season season(); // (once, at the end)

    private:
        int m_seasonNumber;
        QString m_idPrefix;
        QList<Episode> m_episodes;
        QString m_idText; // the episodes' ids one after another
        std::vector<qsizetype> m_idSizes;
        QList<QString> &m_extensions;
    };

    // Moves the show's lines of the run into its bucket.
    void merge(M3USeriesRun &run, const M3USeriesRun::Show &show);
    static Series makeSeries(Bucket &bucket, qint64 number);

    M3USeriesRun m_single; // for lines added one by one
    QHash<QString, qsizetype> m_index; // show key -> bucket
    std::vector<Bucket> m_buckets; // in order of first line
};
