#pragma once

#include "tools/demo-provider/DemoCatalogue.h"
#include "tools/demo-provider/DemoTmdbIds.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrlQuery>

// A stand-in for TMDB's web API over the demo catalogue, for the demo and
// the tests only. It answers below "/3":
//   /search/movie, /search/tv        the catalogue's titles by "query"
//                                    (whole title first, then containing
//                                    it; "year" / "first_air_date_year"
//                                    keep that year's)
//   /movie/ID, /tv/ID                the detail with credits, videos,
//                                    similar and recommendations; ids are
//                                    those of DemoTmdbIds (the TMDB id a
//                                    title's entry names, else its stream
//                                    or series id)
//   /tv/ID/season/S/episode/E        an episode of the provider's seasons:
//                                    a name of its own in English, TMDB's
//                                    stand-in name ("3. Bölüm") in Turkish,
//                                    as TMDB answers for episodes nobody
//                                    translated
//   /person/ID                       a DemoPeople person with the films
//                                    and series they play in
// Overviews and biographies follow "language" (Turkish for "tr...", else
// English). Every request needs the stand-in's key, as "api_key" or as the
// bearer token; without it TMDB's own 401 answer comes back. Pictures point
// at DemoArtwork's paths below the image origin, which go by catalogue ids.
class DemoTmdbAnswers
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
    };

    DemoTmdbAnswers(const DemoCatalogue &catalogue, const DemoTmdbIds &ids, QString key);

    // `path` is below "/3"; `authorization` the request's header.
    Answer answer(const QString &path, const QUrlQuery &query, const QByteArray &authorization);
    QString key() const { return m_key; }

private:
    struct Title
    {
        qint64 id = 0; // TMDB's
        qint64 catalogueId = 0;
        QString title;
        QString folded; // lower case, for matching
        QString year;
        double rating = 0;
    };

    const QList<Title> &titles(bool series);
    QByteArray search(bool series, const QUrlQuery &query);
    std::optional<QByteArray> movie(qint64 tmdbId, const QString &language);
    std::optional<QByteArray> tv(qint64 tmdbId, const QString &language);
    std::optional<QByteArray> episode(qint64 tmdbId, int season, int episode, const QString &language);
    std::optional<QByteArray> person(qint64 id, const QString &language);

    const DemoCatalogue &m_catalogue;
    const DemoTmdbIds &m_ids;
    QString m_key;
    QMutex m_mutex;
    QList<Title> m_films; // made on first use
    QList<Title> m_series;
    bool m_made = false;
};
