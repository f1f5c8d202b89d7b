/*
 * Decodes and encodes a film's details and derives the texts the film page shows. fromJson reads
 * id and title as required and every other key as optional, nested lists and records going through
 * their own fromJson; toJson writes the same keys back, skipping absent ones. The year, genre
 * text, top cast and trailer key go through TMDBRecordText, while runtime text, director and
 * writers are worked out here from the runtime and the crew list.
 */
#include "TMDBMovieDetail.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/services/LocalizationManager.h"

using namespace Qt::StringLiterals;

std::optional<QString> TMDBMovieDetail::releaseYear() const
{
    return TMDBRecordText::yearOf(releaseDate);
}

std::optional<QString> TMDBMovieDetail::runtimeText(AppLanguage language) const
{
    // An absent, zero or negative runtime gives no text rather than "0m".
    if (!runtime || *runtime < 1)
        return std::nullopt;
    const QString hourUnit = LocalizationManager::text(LocalizedKey::runtimeHourUnit, language);
    const QString minuteUnit = LocalizationManager::text(LocalizedKey::runtimeMinuteUnit, language);
    const qint64 minutes = *runtime;
    // Example: 135 minutes gives 135 / 60 = 2 and 135 % 60 = 15, so "2", the hour unit, a blank,
    // "15" and the minute unit; 120 gives a "0" minutes part, which is still shown.
    if (minutes < 60)
        return QString::number(minutes) + minuteUnit;
    return QString::number(minutes / 60) + hourUnit + u' ' + QString::number(minutes % 60) + minuteUnit;
}

std::optional<QString> TMDBMovieDetail::genreText() const
{
    return TMDBRecordText::genreText(genres);
}

std::optional<QString> TMDBMovieDetail::director() const
{
    // No credits or no crew list gives none, as does a crew list with no member whose job is
    // exactly "Director".
    if (!credits || !credits->crew)
        return std::nullopt;
    for (const TMDBCrewMember &m : *credits->crew) {
        if (m.job && *m.job == QLatin1String("Director"))
            return m.name;
    }
    return std::nullopt;
}

std::optional<QStringList> TMDBMovieDetail::writerNames() const
{
    if (!credits || !credits->crew)
        return std::nullopt;
    // Unlike director(), a crew without writers gives an empty list, not none. The size test runs
    // before each member, so the loop stops once three names are held, and a person listed twice
    // under Writing counts twice.
    QStringList names;
    for (const TMDBCrewMember &m : *credits->crew) {
        if (names.size() == 3)
            break;
        if (m.department && *m.department == QLatin1String("Writing"))
            names.append(m.name);
    }
    return names;
}

QList<TMDBCastMember> TMDBMovieDetail::topCast() const
{
    return TMDBRecordText::topCast(credits);
}

std::optional<QString> TMDBMovieDetail::trailerKey() const
{
    return TMDBRecordText::trailerKey(videos);
}

TMDBMovieDetail TMDBMovieDetail::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBMovieDetail d;
    d.id = r.requiredInt("id"_L1);
    d.title = r.requiredString("title"_L1);
    d.originalTitle = r.optionalString("original_title"_L1);
    d.tagline = r.optionalString("tagline"_L1);
    d.overview = r.optionalString("overview"_L1);
    d.posterPath = r.optionalString("poster_path"_L1);
    d.backdropPath = r.optionalString("backdrop_path"_L1);
    d.releaseDate = r.optionalString("release_date"_L1);
    d.runtime = r.optionalInt("runtime"_L1);
    d.voteAverage = r.optionalDouble("vote_average"_L1);
    d.voteCount = r.optionalInt("vote_count"_L1);
    d.budget = r.optionalInt("budget"_L1);
    d.revenue = r.optionalInt("revenue"_L1);
    d.status = r.optionalString("status"_L1);
    d.adult = r.optionalBool("adult"_L1);
    // A missing key stays absent, which differs from an empty list, so genreText() can tell the
    // two apart.
    d.genres = r.optionalRecordList<TMDBGenre>("genres"_L1);
    d.productionCompanies = r.optionalRecordList<TMDBProductionCompany>("production_companies"_L1);
    d.productionCountries = r.optionalRecordList<TMDBProductionCountry>("production_countries"_L1);
    d.spokenLanguages = r.optionalRecordList<TMDBSpokenLanguage>("spoken_languages"_L1);
    d.credits = r.optionalRecord<TMDBCredits>("credits"_L1);
    d.videos = r.optionalRecord<TMDBVideosResponse>("videos"_L1);
    // similar and recommendations reuse the search-response record, so each needs its own page and
    // results keys to decode.
    d.similar = r.optionalRecord<TMDBSearchResponse>("similar"_L1);
    d.recommendations = r.optionalRecord<TMDBSearchResponse>("recommendations"_L1);
    d.imdbId = r.optionalString("imdb_id"_L1);
    d.homepage = r.optionalString("homepage"_L1);
    return d;
}

QJsonObject TMDBMovieDetail::toJson() const
{
    JsonWriter w;
    // put returns the writer, so id and title are chained; both are always written because
    // fromJson requires them.
    w.put("id"_L1, id).put("title"_L1, title);
    w.putOptional("original_title"_L1, originalTitle);
    w.putOptional("tagline"_L1, tagline);
    w.putOptional("overview"_L1, overview);
    w.putOptional("poster_path"_L1, posterPath);
    w.putOptional("backdrop_path"_L1, backdropPath);
    w.putOptional("release_date"_L1, releaseDate);
    w.putOptional("runtime"_L1, runtime);
    w.putOptional("vote_average"_L1, voteAverage);
    w.putOptional("vote_count"_L1, voteCount);
    w.putOptional("budget"_L1, budget);
    w.putOptional("revenue"_L1, revenue);
    w.putOptional("status"_L1, status);
    w.putOptional("adult"_L1, adult);
    w.putOptional("genres"_L1, genres);
    w.putOptional("production_companies"_L1, productionCompanies);
    w.putOptional("production_countries"_L1, productionCountries);
    w.putOptional("spoken_languages"_L1, spokenLanguages);
    w.putOptional("credits"_L1, credits);
    w.putOptional("videos"_L1, videos);
    w.putOptional("similar"_L1, similar);
    w.putOptional("recommendations"_L1, recommendations);
    w.putOptional("imdb_id"_L1, imdbId);
    w.putOptional("homepage"_L1, homepage);
    return w.take();
}
