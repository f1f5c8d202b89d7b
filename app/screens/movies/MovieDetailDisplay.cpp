/*
 * Builds everything the film page shows in one pass. make prefers the TMDB detail when it is given
 * and falls back, field by field, to the provider's Movie record, turning absent values into empty
 * texts through the two local helpers. Artwork goes through the ImageAddresses functions only when
 * both a TMDB path and the matching function are present; otherwise it uses the record's own
 * artwork rules. The info tiles are appended last, from fields make has already filled, so the
 * order of the appends is the order the grid shows.
 */
#include "MovieDetailDisplay.h"

#include "MovieArtwork.h"

#include "app/screens/lists/ListTileText.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/LocalizedKey.h"

using namespace Qt::StringLiterals;

namespace {

QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

QString urlText(const std::optional<QUrl> &url)
{
    return url ? url->toString() : QString();
}

} // namespace

QString MovieDetailDisplay::statusText(const QString &status, AppLanguage language)
{
    // The match is exact and case-sensitive against TMDB's English words. For example, "Released"
    // becomes the interface-language text of statusReleased, while "released" or "Ended" is
    // returned unchanged.
    static const struct
    {
        const char *status;
        LocalizedKey key;
    } statuses[] = {
        { "Rumored", LocalizedKey::statusRumored },
        { "Planned", LocalizedKey::statusPlanned },
        { "In Production", LocalizedKey::statusInProduction },
        { "Post Production", LocalizedKey::statusPostProduction },
        { "Released", LocalizedKey::statusReleased },
        { "Canceled", LocalizedKey::statusCanceled },
    };
    for (const auto &entry : statuses) {
        if (status == QLatin1StringView(entry.status))
            return LocalizationManager::text(entry.key, language);
    }
    return status;
}

QStringList MovieDetailDisplay::genreList(const std::optional<QString> &genreText)
{
    QStringList genres;
    if (!genreText)
        return genres;
    // For example, " Drama, , Crime " gives ["Drama", "Crime"], because the middle piece is empty
    // after trimming.
    for (const QString &piece : genreText->split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            genres.append(trimmed);
    }
    return genres;
}

std::optional<QUrl> MovieDetailDisplay::trailerURL(const QString &key)
{
    // The key is appended unencoded. Under StrictMode, a key with characters QUrl rejects leaves
    // the address invalid, so the caller gets none rather than a repaired address.
    const QUrl url(u"https://www.youtube.com/watch?v="_s + key, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

MovieDetailDisplay MovieDetailDisplay::make(const Movie &movie, const std::optional<TMDBMovieDetail> &detail,
    const ImageAddresses &images, AppLanguage language)
{
    MovieDetailDisplay d;
    // A pointer to the detail, or null, so each field below tests tmdb once.
    const TMDBMovieDetail *tmdb = detail ? &*detail : nullptr;

    d.title = tmdb ? tmdb->title : movie.name;
    d.overview = tmdb && tmdb->overview ? *tmdb->overview : text(movie.plot);
    // TMDB's vote average is already on a 0 to 10 scale; the record's rating is on a 5 scale and
    // is doubled, so 3.6 becomes 7.2. A rating of 0 is kept in rating but gives no ratingText,
    // because only positive values are printed.
    if (tmdb && tmdb->voteAverage)
        d.rating = tmdb->voteAverage;
    else if (movie.rating5based)
        d.rating = *movie.rating5based * 2;
    if (d.rating && *d.rating > 0)
        d.ratingText = QString::asprintf("%.1f", *d.rating);

    std::optional<QString> year = tmdb ? tmdb->releaseYear() : std::nullopt;
    // Without a TMDB year, the first four characters of the record's release date serve as the
    // year, so "2019-05-01" gives "2019". A date of three characters or fewer gives no year.
    if (!year && movie.releaseDate && movie.releaseDate->size() > 3)
        year = movie.releaseDate->left(4);
    d.year = text(year);

    const std::optional<QString> runtime = tmdb ? tmdb->runtimeText(language) : std::nullopt;
    d.runtime = runtime ? *runtime : text(movie.duration);
    const std::optional<QString> director = tmdb ? tmdb->director() : std::nullopt;
    d.director = director ? *director : text(movie.director);
    d.releaseDate = tmdb && tmdb->releaseDate ? *tmdb->releaseDate : text(movie.releaseDate);
    const std::optional<QString> genre = tmdb ? tmdb->genreText() : std::nullopt;
    // One genre source feeds both the genre tile text and the chips, so the two always agree.
    const std::optional<QString> genreText = genre ? genre : movie.genre;
    d.genreText = text(genreText);
    d.genres = genreList(genreText);

    // The TMDB poster is used only when the detail has a poster path and a poster function was
    // supplied; otherwise the record's cover or stream icon is used.
    if (tmdb && tmdb->posterPath && images.poster)
        d.posterURL = urlText(images.poster(tmdb->posterPath));
    else
        d.posterURL = ListTileText::posterAddress(movie.cover, movie.streamIcon);
    if (tmdb && tmdb->backdropPath && images.backdrop)
        d.backdropURL = urlText(images.backdrop(tmdb->backdropPath));
    else
        d.backdropURL = MovieArtwork::backdropAddress(movie);

    // Tagline, trailer, writers and cast come only from TMDB. Without the detail they stay empty,
    // and the page has no trailer.
    if (tmdb) {
        d.tagline = text(tmdb->tagline);
        d.trailerKey = text(tmdb->trailerKey());
        if (const std::optional<QStringList> writers = tmdb->writerNames())
            d.writers = writers->join(u", "_s);
        for (const TMDBCastMember &member : tmdb->topCast()) {
            // The raw profile path is kept either way; profileURL stays empty when no profile
            // function is given.
            d.cast.append({ member.id, member.name, text(member.character), text(member.profilePath),
                images.profile ? urlText(images.profile(member.profilePath)) : QString() });
        }
    }

    const auto label = [language](LocalizedKey key) { return LocalizationManager::text(key, language); };
    if (!d.director.isEmpty())
        d.infoTiles.append({ label(LocalizedKey::director), d.director });
    if (!d.writers.isEmpty())
        d.infoTiles.append({ label(LocalizedKey::writers), d.writers });
    if (!d.genreText.isEmpty())
        d.infoTiles.append({ label(LocalizedKey::genre), d.genreText });
    if (tmdb && tmdb->status)
        d.infoTiles.append({ label(LocalizedKey::status), statusText(*tmdb->status, language) });
    // At most the first two production companies are joined with commas under the developer label.
    // Names that join to an empty text add no tile.
    if (tmdb && tmdb->productionCompanies) {
        QStringList names;
        for (const TMDBProductionCompany &company : tmdb->productionCompanies->mid(0, 2))
            names.append(company.name);
        const QString developers = names.join(u", "_s);
        if (!developers.isEmpty())
            d.infoTiles.append({ label(LocalizedKey::developer), developers });
    }
    // The IMDB label is a fixed text in every language.
    if (tmdb && tmdb->imdbId)
        d.infoTiles.append({ u"IMDB"_s, *tmdb->imdbId });
    return d;
}
