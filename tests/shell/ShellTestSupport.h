/*
 * Helpers build catalogue records for navigation tests, each with its fields derived from one id.
 * shown reduces a NavigationManager to one short text, so a test can compare what the window shows
 * with a single string.
 */
#pragma once

#include "app/shell/NavigationManager.h"

#include <QString>

// Small catalogue records for navigation tests.
namespace ShellTest {

inline Movie movie(const QString &id)
{
    Movie record;
    record.id = id;
    record.name = QStringLiteral("Film ") + id;
    // The stream id is the id read as a number, so "42" gives 42; QString::toLongLong gives 0 for
    // an id that is not a number.
    record.streamId = id.toLongLong();
    return record;
}

inline Series series(const QString &id)
{
    Series record;
    record.id = id;
    record.name = QStringLiteral("Series ") + id;
    record.streamId = id.toLongLong();
    return record;
}

inline Channel channel(const QString &id)
{
    Channel record;
    record.id = id;
    record.name = QStringLiteral("Channel ") + id;
    return record;
}

inline NavigationManager::PresentedPerson person(qint64 id)
{
    // A person with the given id and a derived name, with the third field left empty.
    return { id, QStringLiteral("Person %1").arg(id), std::nullopt };
}

inline NavigationManager::PlayingEpisode episode(const QString &id)
{
    NavigationManager::PlayingEpisode playing;
    playing.episode.id = id;
    playing.season.id = QStringLiteral("s1");
    // Every episode has season "s1" and series "900", so tests vary only the episode id.
    playing.series = series(QStringLiteral("900"));
    return playing;
}

// What the window shows by the order of precedence, as a short text:
// "episode:<id>", "player:<id>", "person:<id>", "movie:<id>",
// "series:<id>" or "section:<item>".
inline QString shown(const NavigationManager &n)
{
    // The checks run from the playing episode down to the selected section, so a playing episode
    // hides any presented movie, person or series.
    if (n.playingEpisode())
        return QStringLiteral("episode:") + n.playingEpisode()->episode.id;
    if (n.playingMovie())
        return QStringLiteral("player:") + n.playingMovie()->id;
    if (n.presentedPerson())
        return QStringLiteral("person:%1").arg(n.presentedPerson()->id);
    if (n.presentedMovie())
        return QStringLiteral("movie:") + n.presentedMovie()->id;
    if (n.presentedSeries())
        return QStringLiteral("series:") + n.presentedSeries()->id;
    return QStringLiteral("section:") + toRaw(n.selectedItem());
}

} // namespace ShellTest
