#pragma once

#include "shared/model/Episode.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One season of a series with its episodes, identified in lists by `id`
// (fixed once the record exists). No equality, no hash.
struct Season
{
    QString id;
    std::optional<QString> airDate;
    qint64 episodeCount = 0;
    QString name;
    std::optional<QString> overview;
    std::optional<QString> posterPath;
    qint64 seasonNumber = 0;
    std::optional<QList<Episode>> episodes;

    static Season fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
