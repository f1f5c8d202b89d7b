/*
 * Builds the player's film texts from a playlist Movie and optional TMDB detail. Most getters
 * prefer the TMDB value and fall back to the playlist field when the detail is absent or lacks
 * that value; title() does not fall back.
 */
#include "MoviePlayerDetails.h"

#include "shared/services/LocalizationManager.h"

MoviePlayerDetails::MoviePlayerDetails(Movie movie, std::optional<TMDBMovieDetail> detail)
    : m_movie(std::move(movie))
    , m_detail(std::move(detail))
{ }

QString MoviePlayerDetails::title() const
{
    // Whenever any detail is present its title is used, with no fallback to the playlist name.
    return m_detail ? m_detail->title : m_movie.name;
}

std::optional<QString> MoviePlayerDetails::year() const
{
    if (m_detail) {
        if (auto year = m_detail->releaseYear())
            return year;
    }
    // Needs at least four characters; "2021-03" gives "2021".
    if (m_movie.releaseDate && m_movie.releaseDate->size() > 3)
        return m_movie.releaseDate->left(4);
    return std::nullopt;
}

std::optional<QString> MoviePlayerDetails::genres() const
{
    if (m_detail) {
        if (auto genres = m_detail->genreText())
            return genres;
    }
    return m_movie.genre;
}

std::optional<QString> MoviePlayerDetails::overview() const
{
    if (m_detail && m_detail->overview)
        return m_detail->overview;
    return m_movie.plot;
}

std::optional<double> MoviePlayerDetails::rating() const
{
    if (m_detail && m_detail->voteAverage)
        return m_detail->voteAverage;
    // The playlist rating is on a 5-point scale and is doubled to TMDB's 10-point scale, so 3.9
    // becomes 7.8.
    if (m_movie.rating5based)
        return *m_movie.rating5based * 2;
    return std::nullopt;
}

std::optional<QString> MoviePlayerDetails::runtime(AppLanguage language) const
{
    if (m_detail) {
        if (auto runtime = m_detail->runtimeText(language))
            return runtime;
    }
    return m_movie.duration;
}

std::optional<QString> MoviePlayerDetails::director() const
{
    if (m_detail) {
        if (auto director = m_detail->director())
            return director;
    }
    return m_movie.director;
}

QList<MoviePlayerDetails::CastEntry> MoviePlayerDetails::cast() const
{
    QList<CastEntry> entries;
    if (m_detail) {
        const QList<TMDBCastMember> top = m_detail->topCast();
        // At most the first five cast members are taken from TMDB.
        for (qsizetype i = 0; i < top.size() && i < 5; ++i)
            entries.append(CastEntry { top.at(i).name, top.at(i).character });
        // An empty TMDB cast falls through to the playlist's comma-separated list.
        if (!entries.isEmpty())
            return entries;
    }
    if (!m_movie.cast)
        return entries;
    // Each comma-separated part is trimmed and has no character; "A, B" gives "A" and "B".
    for (const QString &part : m_movie.cast->split(QLatin1Char(',')))
        entries.append(CastEntry { part.trimmed(), std::nullopt });
    return entries;
}

QList<TMDBSearchResult> MoviePlayerDetails::similar() const
{
    if (!m_detail)
        return {};
    // Similar films are used when present, even with no results; recommendations are used only
    // when they are absent.
    const std::optional<TMDBSearchResponse> &source
        = m_detail->similar ? m_detail->similar : m_detail->recommendations;
    if (!source)
        return {};
    // At most six films are returned.
    return source->results.mid(0, 6);
}

std::optional<QUrl> MoviePlayerDetails::backdropURL(
    const std::function<std::optional<QUrl>(const QString &path)> &tmdbBackdrop) const
{
    // The TMDB backdrop needs both a path and a URL builder; otherwise the cover or the stream
    // icon is used.
    if (m_detail && m_detail->backdropPath && tmdbBackdrop)
        return tmdbBackdrop(*m_detail->backdropPath);
    const std::optional<QString> &text = m_movie.cover ? m_movie.cover : m_movie.streamIcon;
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // The text is parsed strictly and must carry a scheme, so a bare path gives none.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

QString MoviePlayerDetails::initials(const QString &name)
{
    // The first two characters, uppercased: "tom" gives "TO", and a one-letter name gives one
    // letter.
    return name.left(2).toUpper();
}

QString MoviePlayerDetails::similarTitle(const TMDBSearchResult &film, AppLanguage language)
{
    if (film.title)
        return *film.title;
    if (film.name)
        return *film.name;
    // With no title and no name, the localized word for a film kind is shown.
    return LocalizationManager::text(LocalizedKey::movieKind, language);
}
