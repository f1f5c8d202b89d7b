#pragma once

#include "shared/viewmodels/CatalogueRoles.h"
#include "shared/model/TitleNormalization.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Finding the catalogue film or series that a title from elsewhere (a TMDB
// result or credit) names, shared by the film and series libraries: the
// title key's group of the list-mode catalogue first (preferring an entry
// released in the given year), then the index's own title lookup. An empty
// key finds nothing; a failed index lookup finds nothing.
namespace TitleGroupLookup {

// The first entry released in `year` (its release date's first four
// characters), else the group's first entry; none for an empty group.
template<typename T> std::optional<T> pickByYear(const QList<T> &group, const std::optional<QString> &year)
{
    if (group.isEmpty())
        return std::nullopt;
    if (year) {
        for (const T &entry : group) {
            if (const QString released = CatalogueRoles::releaseYear(entry.releaseDate);
                !released.isEmpty() && released == *year)
                return entry;
        }
    }
    return group.first();
}

template<typename Store, typename T>
std::optional<T> find(const QString &title, const std::optional<QString> &year,
    const QHash<QString, QList<T>> &groups, const std::optional<QString> &indexFile)
{
    const QString key = normalizeTitle(title);
    if (key.isEmpty())
        return std::nullopt;
    if (std::optional<T> grouped = pickByYear(groups.value(key), year))
        return grouped;
    if (!indexFile)
        return std::nullopt;
    try {
        return Store(*indexFile).findByTitle(title, year);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace TitleGroupLookup
