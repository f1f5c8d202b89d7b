#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The small records nested in TMDB's film, series and person details. Each
// decodes strictly from TMDB's JSON (see TMDBJson.h) and encodes back under
// the same keys, writing no key for an absent optional field.

struct TMDBGenre
{
    qint64 id = 0;
    QString name;

    static TMDBGenre fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBProductionCompany
{
    qint64 id = 0;
    QString name;
    std::optional<QString> logoPath;
    std::optional<QString> originCountry;

    static TMDBProductionCompany fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// Same fields and keys as TMDBProductionCompany, kept as its own record.
struct TMDBNetwork
{
    qint64 id = 0;
    QString name;
    std::optional<QString> logoPath;
    std::optional<QString> originCountry;

    static TMDBNetwork fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBProductionCountry
{
    std::optional<QString> iso31661;
    QString name;

    static TMDBProductionCountry fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBSpokenLanguage
{
    std::optional<QString> iso6391;
    QString name;
    std::optional<QString> englishName;

    static TMDBSpokenLanguage fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBCreator
{
    qint64 id = 0;
    QString name;
    std::optional<QString> profilePath;

    static TMDBCreator fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBCastMember
{
    qint64 id = 0; // the person's id
    QString name;
    std::optional<QString> character;
    std::optional<QString> profilePath;
    std::optional<qint64> order;
    std::optional<QString> knownForDepartment;

    static TMDBCastMember fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBCrewMember
{
    qint64 id = 0; // the person's id
    QString name;
    std::optional<QString> job;
    std::optional<QString> department;
    std::optional<QString> profilePath;

    static TMDBCrewMember fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBCredits
{
    std::optional<QList<TMDBCastMember>> cast;
    std::optional<QList<TMDBCrewMember>> crew;

    static TMDBCredits fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBVideo
{
    QString id;
    QString key; // the video's key on its site
    QString name;
    QString site;
    QString type;
    std::optional<bool> official;

    // The watch page on the video site, for a "YouTube" video only.
    std::optional<QUrl> youtubeURL() const;
    // The video site's still image, for a "YouTube" video only.
    std::optional<QUrl> thumbnailURL() const;

    // The video site's origins.
    static QString videoWebOrigin(); // "https://www.youtube.com"
    static QString videoImageOrigin(); // "https://img.youtube.com"

    static TMDBVideo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBVideosResponse
{
    std::optional<QList<TMDBVideo>> results;

    static TMDBVideosResponse fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

namespace TMDBRecordText {
// The first `limit` cast members (all when fewer); empty without credits.
QList<TMDBCastMember> topCast(const std::optional<TMDBCredits> &credits, int limit = 10);
// The key of the first "Trailer" on "YouTube" among the videos.
std::optional<QString> trailerKey(const std::optional<TMDBVideosResponse> &videos);
// Genre names joined by ", "; none without a genre list.
std::optional<QString> genreText(const std::optional<QList<TMDBGenre>> &genres);
// The first four characters of a date text, when it has that many.
std::optional<QString> yearOf(const std::optional<QString> &date);
} // namespace TMDBRecordText
