#pragma once

#include "shared/model/Series.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

// The series of a parsed playlist, kept small: an episode is its title and
// address as the playlist's UTF-8 bytes (in the parse's memory) and a few
// numbers, already ordered into seasons; the texts a show repeats (its
// name, group and logos) are held once. A Series record, with its seasons
// and episodes, is made only when it is read, and reads the same every time
// (its season ids too). Immutable once built, so any thread may read it.
class M3USeriesRecords
{
public:
    // One episode: its title bytes, followed by its address bytes.
    struct Line
    {
        const char *text = nullptr;
        quint32 titleSize = 0;
        quint32 urlSize = 0;
        quint32 logo = 0; // 1 + its place in the show's logos; 0: none
        qint32 episode = 0; // as read (the id's number)
    };
    // A season: its lines are `count` lines of the show from `first` on.
    struct SeasonPlace
    {
        QUuid id;
        qint32 number = 0;
        quint32 first = 0;
        quint32 count = 0;
    };
    struct Show
    {
        qint64 number = 0;
        QString name;
        QString categoryId;
        std::optional<QString> cover;
        QList<QString> logos;
        std::vector<SeasonPlace> seasons; // ascending
        std::vector<Line> lines; // season by season, each by episode
    };

    // `memory` keeps the lines' texts alive.
    M3USeriesRecords(std::vector<Show> shows, std::vector<std::shared_ptr<const void>> memory);

    qsizetype size() const { return qsizetype(m_shows.size()); }
    // What the list occupies: the shows, their lines and texts.
    qsizetype bytes() const { return m_bytes; }

    // What a show holds, as kept.
    const Show &show(qsizetype index) const { return m_shows.at(size_t(index)); }
    Series series(qsizetype index) const;
    // Every record, made on the parser's threads.
    QList<Series> seriesList() const;
    // Every record, made on the pool's threads and the calling one (all on
    // the calling one without a pool).
    QList<Series> all(QThreadPool *pool) const;

private:
    std::vector<Show> m_shows;
    std::vector<std::shared_ptr<const void>> m_memory;
    qsizetype m_bytes = 0;
};
