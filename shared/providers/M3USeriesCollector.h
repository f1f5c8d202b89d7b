#pragma once

#include "shared/model/Season.h"
#include "shared/model/Series.h"
#include "shared/providers/M3UClassifier.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <deque>
#include <memory_resource>
#include <optional>
#include <string>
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

// The series lines of consecutive playlist entries, kept small until the
// series are built: their texts lie in one block, and the lines are
// gathered by show as they come, so a show's key is made once per run of
// its lines rather than once per line.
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

    bool isEmpty() const { return lineCount() == 0; }

    // The lines added so far, their texts and records copied into `memory`
    // at exactly their size (it must outlive the copy); this run is left
    // empty with its buffers kept, ready for the next lines. Without a
    // memory the lines are moved out.
    M3USeriesRun take(std::pmr::memory_resource *memory);

private:
    friend class M3USeriesCollector;
    struct Line
    {
        quint32 offset = 0; // of the title in m_text; the address and the logo follow
        quint32 titleSize = 0;
        quint32 urlSize = 0;
        quint32 logoSize = 0;
        int season = 0;
        int episode = 0;
        bool split = false;
        bool hasLogo = false;
    };
    struct Show
    {
        QString key;
        QString name; // of the show's first line in the run
        QString groupId;
        std::vector<quint32> lines; // in playlist order
    };
    QStringView title(const Line &line) const;
    QStringView url(const Line &line) const;
    QStringView logo(const Line &line) const;
    const char16_t *text() const { return m_placedText ? m_placedText : m_text.data(); }
    const Line *lines() const { return m_placedLines ? m_placedLines : m_lines.data(); }
    size_t lineCount() const { return m_placedLines ? m_placedCount : m_lines.size(); }

    // While lines are added, their texts and records grow here; a taken
    // run reads them from where they were placed.
    std::u16string m_text;
    std::vector<Line> m_lines;
    const char16_t *m_placedText = nullptr;
    const Line *m_placedLines = nullptr;
    size_t m_placedCount = 0;
    std::vector<Show> m_shows; // in order of their first line
    QHash<QString, qsizetype> m_index; // show key -> show
    QString m_lastName; // the show name of the line added last
    qsizetype m_lastShow = -1;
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
    QList<Series> buildSeries(qint64 firstNumber, QThreadPool *pool = nullptr) const;

    // One season of series `seriesNumber`: the entries sorted by episode
    // number (stable), each made an Episode.
    static Season makeSeason(int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber);

    bool isEmpty() const { return m_buckets.empty(); }

private:
    struct LineRef
    {
        const M3USeriesRun *run;
        quint32 line; // (the open run still grows)
    };
    // The lines of one show, in playlist order. The show name and the group
    // are those of the show's first line; the cover is the first logo met.
    struct Bucket
    {
        QString showName;
        QString categoryId;
        std::optional<QString> cover;
        std::vector<LineRef> lines;
    };
    // The episodes of one season, made in the order they are added
    // (position 1, 2, ... numbers an episode whose number is below 1).
    class EpisodeMaker
    {
    public:
        EpisodeMaker(qint64 seriesNumber, int seasonNumber, qsizetype count);
        void add(int episodeNumber, QString title, QString url, std::optional<QString> cover);
        Season season(); // (once, at the end)

    private:
        int m_seasonNumber;
        QString m_idPrefix;
        QList<Episode> m_episodes;
    };

    void merge(const M3USeriesRun &run, const M3USeriesRun::Show &show, size_t fromLine);
    Series makeSeries(const Bucket &bucket, qint64 number) const;

    std::deque<M3USeriesRun> m_runs;
    bool m_runOpen = false; // the last run takes single lines
    QHash<QString, qsizetype> m_index; // show key -> bucket
    std::vector<Bucket> m_buckets; // in order of first line
};
