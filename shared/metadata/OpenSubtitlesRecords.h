#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The JSON records of the OpenSubtitles REST API version 1, with the
// service's own keys. Decoding is strict: a missing required key, or a value
// of another JSON type than the field's, fails the whole record (fromJson
// throws OpenSubtitlesError of kind `decode`). A null value counts as absent.
// Keys not listed are ignored. Integers are JSON numbers with a whole value.
namespace OpenSubtitles {

struct SubtitleEntry
{
    struct FileInfo
    {
        qint64 fileId = 0; // "file_id", required
        std::optional<QString> fileName; // "file_name"

        static FileInfo fromJson(const QJsonObject &json);
        QJsonObject toJson() const;
        bool operator==(const FileInfo &) const = default;
    };

    struct FeatureDetails
    {
        std::optional<QString> title; // "title"
        std::optional<qint64> year; // "year"
        std::optional<qint64> imdbId; // "imdb_id"
        std::optional<qint64> seasonNumber; // "season_number"
        std::optional<qint64> episodeNumber; // "episode_number"

        static FeatureDetails fromJson(const QJsonObject &json);
        QJsonObject toJson() const;
        bool operator==(const FeatureDetails &) const = default;
    };

    struct Attributes
    {
        std::optional<QString> language; // "language"
        std::optional<qint64> downloadCount; // "download_count"
        std::optional<QString> release; // "release"
        std::optional<QString> url; // "url"
        std::optional<QList<FileInfo>> files; // "files"
        std::optional<FeatureDetails> featureDetails; // "feature_details"
        std::optional<double> ratings; // "ratings"
        std::optional<double> fps; // "fps"
        std::optional<bool> hd; // "hd"
        std::optional<bool> hearingImpaired; // "hearing_impaired"

        static Attributes fromJson(const QJsonObject &json);
        QJsonObject toJson() const;
        bool operator==(const Attributes &) const = default;
    };

    QString id; // "id", required; identifies the entry
    Attributes attributes; // "attributes", required

    // The file id of the first file, absent when there are no files.
    std::optional<qint64> firstFileId() const;

    static SubtitleEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const SubtitleEntry &) const = default;
};

// One page of search results.
struct SearchPage
{
    QList<SubtitleEntry> data; // "data", required
    std::optional<qint64> totalPages; // "total_pages"
    std::optional<qint64> totalCount; // "total_count"

    static SearchPage fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// The answer to a download request.
struct DownloadResponse
{
    QString link; // "link", required
    std::optional<QString> fileName; // "file_name"
    std::optional<qint64> requests; // "requests"
    std::optional<qint64> remaining; // "remaining"
    std::optional<QString> resetTime; // "reset_time"

    static DownloadResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// The answer to a login request.
struct LoginResponse
{
    struct User
    {
        std::optional<qint64> allowedDownloads; // "allowed_downloads"
        std::optional<QString> level; // "level"
        std::optional<qint64> userId; // "user_id"
        std::optional<bool> vip; // "vip"

        static User fromJson(const QJsonObject &json);
        QJsonObject toJson() const;
    };

    QString token; // "token", required
    std::optional<User> user; // "user"

    static LoginResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

// A whole response body parsed as one JSON object; throws OpenSubtitlesError
// of kind `decode` when it is not one.
QJsonObject parseObjectBody(const QByteArray &body);

// Decodes a whole response body into the record T (throws `decode`).
template<typename T> T decodeBody(const QByteArray &body)
{
    return T::fromJson(parseObjectBody(body));
}

} // namespace OpenSubtitles
