#pragma once

#include "shared/model/Season.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Makes the episodes of one season of a playlist series, in the order they
// are added: the id "m3u_ep_<series>_<season>_<episode>", the number (the
// position 1, 2, ... for an episode numbered below 1), the file extension
// of the address ("mp4" without one). Equal extensions of a series'
// episodes share one text in `extensions`; the ids of a season lie in one
// block of memory.
class M3UEpisodeMaker
{
public:
    M3UEpisodeMaker(qint64 seriesNumber, int seasonNumber, qsizetype count, QList<QString> &extensions);
    void add(int episodeNumber, QString title, QString url, std::optional<QString> cover);
    // The season, named "Sezon <number>", with the given id (once, at the end).
    Season season(QString id);

private:
    int m_seasonNumber;
    QString m_idPrefix;
    QList<Episode> m_episodes;
    QString m_idText; // the episodes' ids one after another
    std::vector<qsizetype> m_idSizes;
    QList<QString> &m_extensions;
};
