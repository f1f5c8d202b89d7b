#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class SeriesDetailController;

// Builds series page controllers for the Quick tests over services in
// memory: the provider answers with the series itself and TMDB with the
// record the test gives, both at once, so a controller comes back loaded.
class SeriesQmlFixture : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `series`: {name, streamId, rating5based, releaseDate, genre, plot,
    // cover, seasons: [{number, episodes (a count, or -1 for no list),
    // episodeCount, id}]}. `tmdb`: a TMDB series record as the web API sends
    // it ({} for no match). `saved`: [{season, episode, position, duration}].
    Q_INVOKABLE SeriesDetailController *controller(
        const QVariantMap &series, const QVariantMap &tmdb = {}, const QVariantList &saved = {});
};
