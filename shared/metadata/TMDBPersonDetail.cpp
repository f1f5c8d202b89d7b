/*
 * Converts a person, their combined credits and each credit between TMDB JSON and records, and
 * picks the title and year a credit shows. Films carry title and release_date while series carry
 * name and first_air_date, so one credit record holds both sets as optional fields, and
 * displayTitle() and year() choose among them. TMDBPersonDetail nests TMDBPersonCredits, whose
 * cast and crew lists both decode with TMDBPersonCredit.
 */
#include "TMDBPersonDetail.h"

#include "TMDBText.h"
#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

QString TMDBPersonCredit::displayTitle() const
{
    // Presence decides, not content: a credit whose title is "" and whose name is set shows the
    // empty title.
    for (const auto *candidate : { &title, &name, &originalTitle, &originalName }) {
        if (*candidate)
            return **candidate;
    }
    return QString();
}

std::optional<QString> TMDBPersonCredit::year() const
{
    // A present release date wins even when empty, so an empty release date gives no year although
    // a first air date exists; with neither date the empty text gives none.
    const QString date = releaseDate ? *releaseDate : firstAirDate ? *firstAirDate : QString();
    return TMDBText::leadingCharacters(date, 4);
}

bool TMDBPersonCredit::isMovie() const
{
    // The comparison is exact and case-sensitive; a credit without media_type is neither a film
    // nor a series.
    return mediaType && *mediaType == QLatin1String("movie");
}

bool TMDBPersonCredit::isTV() const
{
    return mediaType && *mediaType == QLatin1String("tv");
}

TMDBPersonCredit TMDBPersonCredit::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBPersonCredit c;
    // Only id is required, because a credit may be either kind and so lacks one of the title and
    // date pairs.
    c.id = r.requiredInt("id"_L1);
    c.mediaType = r.optionalString("media_type"_L1);
    c.title = r.optionalString("title"_L1);
    c.originalTitle = r.optionalString("original_title"_L1);
    c.name = r.optionalString("name"_L1);
    c.originalName = r.optionalString("original_name"_L1);
    c.releaseDate = r.optionalString("release_date"_L1);
    c.firstAirDate = r.optionalString("first_air_date"_L1);
    c.posterPath = r.optionalString("poster_path"_L1);
    c.character = r.optionalString("character"_L1);
    c.voteAverage = r.optionalDouble("vote_average"_L1);
    c.voteCount = r.optionalInt("vote_count"_L1);
    c.popularity = r.optionalDouble("popularity"_L1);
    return c;
}

QJsonObject TMDBPersonCredit::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id);
    w.putOptional("media_type"_L1, mediaType);
    w.putOptional("title"_L1, title);
    w.putOptional("original_title"_L1, originalTitle);
    w.putOptional("name"_L1, name);
    w.putOptional("original_name"_L1, originalName);
    w.putOptional("release_date"_L1, releaseDate);
    w.putOptional("first_air_date"_L1, firstAirDate);
    w.putOptional("poster_path"_L1, posterPath);
    w.putOptional("character"_L1, character);
    w.putOptional("vote_average"_L1, voteAverage);
    w.putOptional("vote_count"_L1, voteCount);
    w.putOptional("popularity"_L1, popularity);
    return w.take();
}

TMDBPersonCredits TMDBPersonCredits::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBPersonCredits c;
    // Both lists use the same credit record, and either may be absent on its own.
    c.cast = r.optionalRecordList<TMDBPersonCredit>("cast"_L1);
    c.crew = r.optionalRecordList<TMDBPersonCredit>("crew"_L1);
    return c;
}

QJsonObject TMDBPersonCredits::toJson() const
{
    JsonWriter w;
    w.putOptional("cast"_L1, cast);
    w.putOptional("crew"_L1, crew);
    return w.take();
}

TMDBPersonDetail TMDBPersonDetail::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBPersonDetail p;
    // id and name are required; combined credits are filled only when the response carries a
    // combined_credits object.
    p.id = r.requiredInt("id"_L1);
    p.name = r.requiredString("name"_L1);
    p.biography = r.optionalString("biography"_L1);
    p.birthday = r.optionalString("birthday"_L1);
    p.deathday = r.optionalString("deathday"_L1);
    p.placeOfBirth = r.optionalString("place_of_birth"_L1);
    p.profilePath = r.optionalString("profile_path"_L1);
    p.knownForDepartment = r.optionalString("known_for_department"_L1);
    p.combinedCredits = r.optionalRecord<TMDBPersonCredits>("combined_credits"_L1);
    return p;
}

QJsonObject TMDBPersonDetail::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id).put("name"_L1, name);
    w.putOptional("biography"_L1, biography);
    w.putOptional("birthday"_L1, birthday);
    w.putOptional("deathday"_L1, deathday);
    w.putOptional("place_of_birth"_L1, placeOfBirth);
    w.putOptional("profile_path"_L1, profilePath);
    w.putOptional("known_for_department"_L1, knownForDepartment);
    w.putOptional("combined_credits"_L1, combinedCredits);
    return w.take();
}
