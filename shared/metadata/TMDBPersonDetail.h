#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One film or series a person took part in; `mediaType` is "movie" or "tv".
struct TMDBPersonCredit
{
    qint64 id = 0; // the title's id
    std::optional<QString> mediaType;
    std::optional<QString> title;
    std::optional<QString> originalTitle;
    std::optional<QString> name;
    std::optional<QString> originalName;
    std::optional<QString> releaseDate;
    std::optional<QString> firstAirDate;
    std::optional<QString> posterPath;
    std::optional<QString> character;
    std::optional<double> voteAverage;
    std::optional<qint64> voteCount;
    std::optional<double> popularity;

    // The first present of title, name, original title, original name (even
    // when empty); the empty text when none is present.
    QString displayTitle() const;
    // The first four characters of the release date, else of the first air
    // date; none when the chosen text is shorter.
    std::optional<QString> year() const;
    bool isMovie() const;
    bool isTV() const;

    static TMDBPersonCredit fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct TMDBPersonCredits
{
    std::optional<QList<TMDBPersonCredit>> cast;
    std::optional<QList<TMDBPersonCredit>> crew;

    static TMDBPersonCredits fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// A person with the combined film and series credits.
struct TMDBPersonDetail
{
    qint64 id = 0;
    QString name;
    std::optional<QString> biography; // may be replaced by the English one
    std::optional<QString> birthday;
    std::optional<QString> deathday;
    std::optional<QString> placeOfBirth;
    std::optional<QString> profilePath;
    std::optional<QString> knownForDepartment;
    std::optional<TMDBPersonCredits> combinedCredits;

    static TMDBPersonDetail fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
