/*
 * Decodes and encodes the OpenSubtitles JSON records. Each public fromJson passes an empty path to
 * an internal decoder, which wraps its object in a Reader. The Reader's typed getters throw
 * OpenSubtitlesError of kind decode on a missing required key, a wrong JSON type or a number that
 * is not whole. Nested decoders get a longer path, so the failure text names where decoding
 * stopped. toJson always writes required fields and writes optional ones only when present.
 * parseObjectBody turns a raw body into the object these decoders take.
 */
#include "OpenSubtitlesRecords.h"

#include "OpenSubtitlesError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace OpenSubtitles {
namespace {

// Strict reads of one member of a JSON object. `path` names the object for
// the failure text ("data[0].attributes").
class Reader
{
public:
    // Only a reference to object is kept, so the object must outlive the Reader; every decoder
    // here builds its Reader on its own argument.
    Reader(const QJsonObject &object, QString path)
        : m_object(object)
        , m_path(std::move(path))
    { }

    QString at(QLatin1StringView key) const
    {
        // With path "data[0]" and key "id" this gives "data[0].id"; with an empty path the key
        // stands alone.
        return m_path.isEmpty() ? QString(key) : m_path + QLatin1Char('.') + key;
    }

    QJsonValue required(QLatin1StringView key) const
    {
        const auto it = m_object.constFind(key);
        // Missing and null get different texts, and both throw, so a returned value is never null.
        if (it == m_object.constEnd())
            fail(QStringLiteral("no value for the required key \"%1\"").arg(at(key)));
        if (it->isNull())
            fail(QStringLiteral("the required key \"%1\" is null").arg(at(key)));
        return *it;
    }

    std::optional<QJsonValue> optional(QLatin1StringView key) const
    {
        const auto it = m_object.constFind(key);
        // A null counts as absent, so an optional field sent as null decodes the same as one left
        // out.
        if (it == m_object.constEnd() || it->isNull())
            return std::nullopt;
        return *it;
    }

    QString string(QLatin1StringView key) const { return toString(required(key), key); }
    std::optional<QString> optionalString(QLatin1StringView key) const
    {
        const auto v = optional(key);
        // A present value must still have the right type: a wrong type throws rather than reading
        // as absent.
        return v ? std::optional(toString(*v, key)) : std::nullopt;
    }
    qint64 integer(QLatin1StringView key) const { return toInteger(required(key), key); }
    std::optional<qint64> optionalInteger(QLatin1StringView key) const
    {
        const auto v = optional(key);
        return v ? std::optional(toInteger(*v, key)) : std::nullopt;
    }
    std::optional<double> optionalDouble(QLatin1StringView key) const
    {
        const auto v = optional(key);
        if (!v)
            return std::nullopt;
        // isDouble holds for every JSON number, whole or not.
        if (!v->isDouble())
            mismatch(key, "a number");
        return v->toDouble();
    }
    std::optional<bool> optionalBool(QLatin1StringView key) const
    {
        const auto v = optional(key);
        if (!v)
            return std::nullopt;
        if (!v->isBool())
            mismatch(key, "a Boolean");
        return v->toBool();
    }
    QJsonObject object(QLatin1StringView key) const { return toObject(required(key), key); }
    std::optional<QJsonObject> optionalObject(QLatin1StringView key) const
    {
        const auto v = optional(key);
        return v ? std::optional(toObject(*v, key)) : std::nullopt;
    }
    QJsonArray array(QLatin1StringView key) const { return toArray(required(key), key); }
    std::optional<QJsonArray> optionalArray(QLatin1StringView key) const
    {
        const auto v = optional(key);
        return v ? std::optional(toArray(*v, key)) : std::nullopt;
    }

    // Decodes every element of an array member as an object record.
    template<typename T>
    QList<T> objects(const QJsonArray &array, QLatin1StringView key,
        T (*decode)(const QJsonObject &, const QString &)) const
    {
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            // For key "files" under path "data[0].attributes", the third element gets
            // "data[0].attributes.files[2]"; one non-object element fails the whole list.
            const QString path = at(key) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (!array.at(i).isObject())
                fail(QStringLiteral("the value at \"%1\" is not an object").arg(path));
            result.append(decode(array.at(i).toObject(), path));
        }
        return result;
    }

    // Static, so parseObjectBody can report through it without a Reader.
    [[noreturn]] static void fail(const QString &text) { throw OpenSubtitlesError::decode(text); }

private:
    [[noreturn]] void mismatch(QLatin1StringView key, const char *expected) const
    {
        fail(QStringLiteral("the value of \"%1\" is not %2").arg(at(key), QLatin1String(expected)));
    }
    QString toString(const QJsonValue &v, QLatin1StringView key) const
    {
        // Only JSON strings pass; a number is not converted to text.
        if (!v.isString())
            mismatch(key, "a text");
        return v.toString();
    }
    qint64 toInteger(const QJsonValue &v, QLatin1StringView key) const
    {
        if (!v.isDouble())
            mismatch(key, "a number");
        // For example, 4.0 passes, while 4.5, infinity and 1e19 fail. The bounds are -2^63 and
        // 2^63, so the later qint64(d) cannot overflow.
        const double d = v.toDouble();
        // Whole values within the 64-bit range only (4 and 4.0 read as 4).
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18
            || d >= 9.2233720368547758e18)
            mismatch(key, "a whole number");
        // QJsonValue keeps integers exactly when they came as integers.
        const QVariant variant = v.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return variant.toLongLong();
        // This cast is exact because d was already checked to be whole and in range.
        return qint64(d);
    }
    QJsonObject toObject(const QJsonValue &v, QLatin1StringView key) const
    {
        if (!v.isObject())
            mismatch(key, "an object");
        return v.toObject();
    }
    QJsonArray toArray(const QJsonValue &v, QLatin1StringView key) const
    {
        if (!v.isArray())
            mismatch(key, "a list");
        return v.toArray();
    }

    const QJsonObject &m_object;
    QString m_path;
};

// An absent optional writes no key at all, so decoding the output gives absent again rather than
// null.
template<typename T> void put(QJsonObject &json, QLatin1StringView key, const std::optional<T> &value)
{
    if (value)
        json.insert(key, QJsonValue(*value));
}

// Internal decoders that carry the location for the failure text.
SubtitleEntry::FileInfo fileInfoFrom(const QJsonObject &json, const QString &path)
{
    const Reader r(json, path);
    SubtitleEntry::FileInfo info;
    // file_id is required, so an entry in "files" without it fails the whole response.
    info.fileId = r.integer(QLatin1StringView("file_id"));
    info.fileName = r.optionalString(QLatin1StringView("file_name"));
    return info;
}

SubtitleEntry::FeatureDetails featureDetailsFrom(const QJsonObject &json, const QString &path)
{
    const Reader r(json, path);
    SubtitleEntry::FeatureDetails details;
    details.title = r.optionalString(QLatin1StringView("title"));
    details.year = r.optionalInteger(QLatin1StringView("year"));
    details.imdbId = r.optionalInteger(QLatin1StringView("imdb_id"));
    details.seasonNumber = r.optionalInteger(QLatin1StringView("season_number"));
    details.episodeNumber = r.optionalInteger(QLatin1StringView("episode_number"));
    return details;
}

SubtitleEntry::Attributes attributesFrom(const QJsonObject &json, const QString &path)
{
    const Reader r(json, path);
    SubtitleEntry::Attributes a;
    a.language = r.optionalString(QLatin1StringView("language"));
    a.downloadCount = r.optionalInteger(QLatin1StringView("download_count"));
    a.release = r.optionalString(QLatin1StringView("release"));
    a.url = r.optionalString(QLatin1StringView("url"));
    // files is decoded only when present; each element goes through fileInfoFrom with its indexed
    // path.
    if (const auto files = r.optionalArray(QLatin1StringView("files")))
        a.files = r.objects(*files, QLatin1StringView("files"), &fileInfoFrom);
    if (const auto details = r.optionalObject(QLatin1StringView("feature_details")))
        a.featureDetails = featureDetailsFrom(*details, r.at(QLatin1StringView("feature_details")));
    a.ratings = r.optionalDouble(QLatin1StringView("ratings"));
    a.fps = r.optionalDouble(QLatin1StringView("fps"));
    a.hd = r.optionalBool(QLatin1StringView("hd"));
    a.hearingImpaired = r.optionalBool(QLatin1StringView("hearing_impaired"));
    return a;
}

SubtitleEntry entryFrom(const QJsonObject &json, const QString &path)
{
    const Reader r(json, path);
    SubtitleEntry entry;
    // The id must be a JSON string; a numeric id fails.
    entry.id = r.string(QLatin1StringView("id"));
    entry.attributes
        = attributesFrom(r.object(QLatin1StringView("attributes")), r.at(QLatin1StringView("attributes")));
    return entry;
}

LoginResponse::User userFrom(const QJsonObject &json, const QString &path)
{
    const Reader r(json, path);
    LoginResponse::User user;
    user.allowedDownloads = r.optionalInteger(QLatin1StringView("allowed_downloads"));
    user.level = r.optionalString(QLatin1StringView("level"));
    user.userId = r.optionalInteger(QLatin1StringView("user_id"));
    user.vip = r.optionalBool(QLatin1StringView("vip"));
    return user;
}

} // namespace

// ---- SubtitleEntry and its parts

SubtitleEntry::FileInfo SubtitleEntry::FileInfo::fromJson(const QJsonObject &json)
{
    // An empty path makes failure texts name keys with no prefix.
    return fileInfoFrom(json, {});
}

QJsonObject SubtitleEntry::FileInfo::toJson() const
{
    // file_id is always written because decoding requires it.
    QJsonObject json { { QStringLiteral("file_id"), fileId } };
    put(json, QLatin1StringView("file_name"), fileName);
    return json;
}

SubtitleEntry::FeatureDetails SubtitleEntry::FeatureDetails::fromJson(const QJsonObject &json)
{
    return featureDetailsFrom(json, {});
}

QJsonObject SubtitleEntry::FeatureDetails::toJson() const
{
    QJsonObject json;
    put(json, QLatin1StringView("title"), title);
    put(json, QLatin1StringView("year"), year);
    put(json, QLatin1StringView("imdb_id"), imdbId);
    put(json, QLatin1StringView("season_number"), seasonNumber);
    put(json, QLatin1StringView("episode_number"), episodeNumber);
    return json;
}

SubtitleEntry::Attributes SubtitleEntry::Attributes::fromJson(const QJsonObject &json)
{
    return attributesFrom(json, {});
}

QJsonObject SubtitleEntry::Attributes::toJson() const
{
    QJsonObject json;
    put(json, QLatin1StringView("language"), language);
    put(json, QLatin1StringView("download_count"), downloadCount);
    put(json, QLatin1StringView("release"), release);
    put(json, QLatin1StringView("url"), url);
    // A present but empty list is still written, so it decodes back as present and empty rather
    // than absent.
    if (files) {
        QJsonArray array;
        for (const FileInfo &file : *files)
            array.append(file.toJson());
        json.insert(QStringLiteral("files"), array);
    }
    if (featureDetails)
        json.insert(QStringLiteral("feature_details"), featureDetails->toJson());
    put(json, QLatin1StringView("ratings"), ratings);
    put(json, QLatin1StringView("fps"), fps);
    put(json, QLatin1StringView("hd"), hd);
    put(json, QLatin1StringView("hearing_impaired"), hearingImpaired);
    return json;
}

// Absent and empty files both give no id; otherwise the first file's id is returned and later
// files are ignored.
std::optional<qint64> SubtitleEntry::firstFileId() const
{
    if (!attributes.files || attributes.files->isEmpty())
        return std::nullopt;
    return attributes.files->first().fileId;
}

SubtitleEntry SubtitleEntry::fromJson(const QJsonObject &json)
{
    return entryFrom(json, {});
}

QJsonObject SubtitleEntry::toJson() const
{
    // Both keys are always written because decoding requires both.
    return QJsonObject { { QStringLiteral("id"), id },
        { QStringLiteral("attributes"), attributes.toJson() } };
}

// ---- SearchPage

SearchPage SearchPage::fromJson(const QJsonObject &json)
{
    const Reader r(json, {});
    SearchPage page;
    // data is a required list decoded through entryFrom, so a bad file id is reported as, for
    // example, "data[0].attributes.files[1].file_id".
    page.data = r.objects(r.array(QLatin1StringView("data")), QLatin1StringView("data"), &entryFrom);
    page.totalPages = r.optionalInteger(QLatin1StringView("total_pages"));
    page.totalCount = r.optionalInteger(QLatin1StringView("total_count"));
    return page;
}

QJsonObject SearchPage::toJson() const
{
    QJsonArray array;
    for (const SubtitleEntry &entry : data)
        array.append(entry.toJson());
    QJsonObject json { { QStringLiteral("data"), array } };
    put(json, QLatin1StringView("total_pages"), totalPages);
    put(json, QLatin1StringView("total_count"), totalCount);
    return json;
}

// ---- DownloadResponse

DownloadResponse DownloadResponse::fromJson(const QJsonObject &json)
{
    const Reader r(json, {});
    DownloadResponse response;
    // link is required; every other member of the response is optional.
    response.link = r.string(QLatin1StringView("link"));
    response.fileName = r.optionalString(QLatin1StringView("file_name"));
    response.requests = r.optionalInteger(QLatin1StringView("requests"));
    response.remaining = r.optionalInteger(QLatin1StringView("remaining"));
    response.resetTime = r.optionalString(QLatin1StringView("reset_time"));
    return response;
}

QJsonObject DownloadResponse::toJson() const
{
    QJsonObject json { { QStringLiteral("link"), link } };
    put(json, QLatin1StringView("file_name"), fileName);
    put(json, QLatin1StringView("requests"), requests);
    put(json, QLatin1StringView("remaining"), remaining);
    put(json, QLatin1StringView("reset_time"), resetTime);
    return json;
}

// ---- LoginResponse

LoginResponse::User LoginResponse::User::fromJson(const QJsonObject &json)
{
    return userFrom(json, {});
}

QJsonObject LoginResponse::User::toJson() const
{
    QJsonObject json;
    put(json, QLatin1StringView("allowed_downloads"), allowedDownloads);
    put(json, QLatin1StringView("level"), level);
    put(json, QLatin1StringView("user_id"), userId);
    put(json, QLatin1StringView("vip"), vip);
    return json;
}

LoginResponse LoginResponse::fromJson(const QJsonObject &json)
{
    const Reader r(json, {});
    LoginResponse response;
    response.token = r.string(QLatin1StringView("token"));
    if (const auto user = r.optionalObject(QLatin1StringView("user")))
        response.user = userFrom(*user, QStringLiteral("user"));
    return response;
}

QJsonObject LoginResponse::toJson() const
{
    QJsonObject json { { QStringLiteral("token"), token } };
    // user is written only when present, matching its optional decode.
    if (user)
        json.insert(QStringLiteral("user"), user->toJson());
    return json;
}

QJsonObject parseObjectBody(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A parse failure reports Qt's error text and the byte offset at which parsing stopped.
    if (error.error != QJsonParseError::NoError)
        Reader::fail(QStringLiteral("the data is not valid JSON (%1 at offset %2)")
                         .arg(error.errorString())
                         .arg(error.offset));
    // Valid JSON whose top level is an array or a scalar fails here with its own text.
    if (!document.isObject())
        Reader::fail(QStringLiteral("the data is not a JSON object"));
    return document.object();
}

} // namespace OpenSubtitles
