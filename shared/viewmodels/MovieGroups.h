#pragma once

#include "shared/model/Movie.h"

#include <QHash>
#include <QList>
#include <QString>

// The film catalogue as list mode holds it: all entries as loaded
// (duplicates included), their groups by film id, the first entry of each
// id, the number of entries per category id (entries without a category
// are not counted) and the unique films grouped by title key (a film whose
// key is empty is in no group). Pure; built off the main thread.
struct MovieGroups
{
    QList<Movie> movies;
    QHash<QString, QList<Movie>> groupsById;
    QList<Movie> uniqueMovies;
    QHash<QString, qint64> countByCategory;
    QHash<QString, QList<Movie>> byNormalizedTitle;

    static MovieGroups build(QList<Movie> movies);
};
