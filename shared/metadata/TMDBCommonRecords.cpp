/*
 * Converts TMDB's shared records (genres, companies, networks, countries, languages, creators,
 * cast, crew, credits and videos) between JSON objects and structs. Each fromJson reads required
 * keys through JsonReader's required accessors and optional ones through its optional accessors.
 * Each toJson writes the same keys through JsonWriter, using putOptional for the optional fields.
 * Production companies and networks share one template pair because they hold the same four
 * fields. TMDBRecordText derives display values from these records: the top cast, a trailer key, a
 * genre line and a year.
 */
#include "TMDBCommonRecords.h"

#include "TMDBText.h"
#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

#include <QStringList>

TMDBGenre TMDBGenre::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBGenre g;
    g.id = r.requiredInt("id"_L1);
    g.name = r.requiredString("name"_L1);
    return g;
}

QJsonObject TMDBGenre::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id).put("name"_L1, name);
    return w.take();
}

namespace {
// Works for any T with id, name, logoPath and originCountry; here that means TMDBProductionCompany
// and TMDBNetwork.
template<typename T> T companyFromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    T c;
    c.id = r.requiredInt("id"_L1);
    c.name = r.requiredString("name"_L1);
    c.logoPath = r.optionalString("logo_path"_L1);
    c.originCountry = r.optionalString("origin_country"_L1);
    return c;
}

template<typename T> QJsonObject companyToJson(const T &c)
{
    // Writes the same four keys that companyFromJson reads.
    JsonWriter w;
    w.put("id"_L1, c.id).put("name"_L1, c.name);
    w.putOptional("logo_path"_L1, c.logoPath);
    w.putOptional("origin_country"_L1, c.originCountry);
    return w.take();
}
} // namespace

TMDBProductionCompany TMDBProductionCompany::fromJson(const QJsonObject &object)
{
    return companyFromJson<TMDBProductionCompany>(object);
}

QJsonObject TMDBProductionCompany::toJson() const
{
    return companyToJson(*this);
}

TMDBNetwork TMDBNetwork::fromJson(const QJsonObject &object)
{
    return companyFromJson<TMDBNetwork>(object);
}

QJsonObject TMDBNetwork::toJson() const
{
    return companyToJson(*this);
}

TMDBProductionCountry TMDBProductionCountry::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBProductionCountry c;
    // The country code is optional, while the name is required.
    c.iso31661 = r.optionalString("iso_3166_1"_L1);
    c.name = r.requiredString("name"_L1);
    return c;
}

QJsonObject TMDBProductionCountry::toJson() const
{
    JsonWriter w;
    w.putOptional("iso_3166_1"_L1, iso31661);
    w.put("name"_L1, name);
    return w.take();
}

TMDBSpokenLanguage TMDBSpokenLanguage::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBSpokenLanguage l;
    // Only name is required; the ISO code and English name may be missing.
    l.iso6391 = r.optionalString("iso_639_1"_L1);
    l.name = r.requiredString("name"_L1);
    l.englishName = r.optionalString("english_name"_L1);
    return l;
}

QJsonObject TMDBSpokenLanguage::toJson() const
{
    JsonWriter w;
    w.putOptional("iso_639_1"_L1, iso6391);
    w.put("name"_L1, name);
    w.putOptional("english_name"_L1, englishName);
    return w.take();
}

TMDBCreator TMDBCreator::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBCreator c;
    c.id = r.requiredInt("id"_L1);
    c.name = r.requiredString("name"_L1);
    c.profilePath = r.optionalString("profile_path"_L1);
    return c;
}

QJsonObject TMDBCreator::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id).put("name"_L1, name);
    w.putOptional("profile_path"_L1, profilePath);
    return w.take();
}

TMDBCastMember TMDBCastMember::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBCastMember m;
    m.id = r.requiredInt("id"_L1);
    m.name = r.requiredString("name"_L1);
    m.character = r.optionalString("character"_L1);
    m.profilePath = r.optionalString("profile_path"_L1);
    m.order = r.optionalInt("order"_L1);
    m.knownForDepartment = r.optionalString("known_for_department"_L1);
    return m;
}

QJsonObject TMDBCastMember::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id).put("name"_L1, name);
    w.putOptional("character"_L1, character);
    w.putOptional("profile_path"_L1, profilePath);
    w.putOptional("order"_L1, order);
    w.putOptional("known_for_department"_L1, knownForDepartment);
    return w.take();
}

TMDBCrewMember TMDBCrewMember::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBCrewMember m;
    m.id = r.requiredInt("id"_L1);
    m.name = r.requiredString("name"_L1);
    m.job = r.optionalString("job"_L1);
    m.department = r.optionalString("department"_L1);
    m.profilePath = r.optionalString("profile_path"_L1);
    return m;
}

QJsonObject TMDBCrewMember::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id).put("name"_L1, name);
    w.putOptional("job"_L1, job);
    w.putOptional("department"_L1, department);
    w.putOptional("profile_path"_L1, profilePath);
    return w.take();
}

TMDBCredits TMDBCredits::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBCredits c;
    // Both lists are optional, so credits without "cast" keep cast absent rather than empty.
    c.cast = r.optionalRecordList<TMDBCastMember>("cast"_L1);
    c.crew = r.optionalRecordList<TMDBCrewMember>("crew"_L1);
    return c;
}

QJsonObject TMDBCredits::toJson() const
{
    JsonWriter w;
    w.putOptional("cast"_L1, cast);
    w.putOptional("crew"_L1, crew);
    return w.take();
}

QString TMDBVideo::videoWebOrigin()
{
    // The origin is kept in one place so that the watch link and the thumbnail link share it.
    return QStringLiteral("https://www.youtube.com");
}

QString TMDBVideo::videoImageOrigin()
{
    return QStringLiteral("https://img.youtube.com");
}

namespace {
std::optional<QUrl> strictUrl(const QString &text)
{
    // The text must parse in strict mode and have a host, so a key that breaks strict parsing
    // yields nullopt instead of a malformed URL.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}
} // namespace

std::optional<QUrl> TMDBVideo::youtubeURL() const
{
    // The comparison is case-sensitive: a site of "youtube" gives no link.
    if (site != QLatin1String("YouTube"))
        return std::nullopt;
    return strictUrl(videoWebOrigin() + QStringLiteral("/watch?v=") + key);
}

std::optional<QUrl> TMDBVideo::thumbnailURL() const
{
    if (site != QLatin1String("YouTube"))
        return std::nullopt;
    return strictUrl(videoImageOrigin() + QStringLiteral("/vi/") + key + QStringLiteral("/hqdefault.jpg"));
}

TMDBVideo TMDBVideo::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBVideo v;
    v.id = r.requiredString("id"_L1);
    v.key = r.requiredString("key"_L1);
    v.name = r.requiredString("name"_L1);
    v.site = r.requiredString("site"_L1);
    v.type = r.requiredString("type"_L1);
    // official is optional; every other field is required.
    v.official = r.optionalBool("official"_L1);
    return v;
}

QJsonObject TMDBVideo::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id).put("key"_L1, key).put("name"_L1, name).put("site"_L1, site).put("type"_L1, type);
    w.putOptional("official"_L1, official);
    return w.take();
}

TMDBVideosResponse TMDBVideosResponse::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBVideosResponse v;
    v.results = r.optionalRecordList<TMDBVideo>("results"_L1);
    return v;
}

QJsonObject TMDBVideosResponse::toJson() const
{
    JsonWriter w;
    w.putOptional("results"_L1, results);
    return w.take();
}

namespace TMDBRecordText {

QList<TMDBCastMember> topCast(const std::optional<TMDBCredits> &credits, int limit)
{
    // Missing credits and missing cast both give an empty list.
    if (!credits || !credits->cast)
        return {};
    // Keeps the list's order. With a limit of 3 and ten members, the first three are returned;
    // with fewer members than the limit, all of them are.
    return credits->cast->mid(0, limit);
}

std::optional<QString> trailerKey(const std::optional<TMDBVideosResponse> &videos)
{
    if (!videos || !videos->results)
        return std::nullopt;
    // The first match in list order wins; both type and site are compared case-sensitively, and
    // teasers or clips never qualify.
    for (const TMDBVideo &v : *videos->results) {
        if (v.type == QLatin1String("Trailer") && v.site == QLatin1String("YouTube"))
            return v.key;
    }
    return std::nullopt;
}

std::optional<QString> genreText(const std::optional<QList<TMDBGenre>> &genres)
{
    if (!genres)
        return std::nullopt;
    QStringList names;
    for (const TMDBGenre &g : *genres)
        names.append(g.name);
    // An empty genre list gives an empty string, not nullopt; ["Drama","Crime"] gives "Drama,
    // Crime".
    return names.join(QStringLiteral(", "));
}

std::optional<QString> yearOf(const std::optional<QString> &date)
{
    if (!date)
        return std::nullopt;
    // An absent date stays absent. Otherwise the result is what TMDBText::leadingCharacters
    // returns for 4, and the date's format is not checked here.
    return TMDBText::leadingCharacters(*date, 4);
}

} // namespace TMDBRecordText
