/*
 * Maps catalogue records to the role values and role names that list models hand to QML. The
 * `names` overloads build a role-to-name table for each kind from a core of five roles, adding
 * three for channels and four for films and series. The `data` overloads answer one role for one
 * record, with films and series sharing one template. Optional fields become empty text, 0 or
 * false, and a role outside a kind's table yields an invalid QVariant.
 */
#include "shared/viewmodels/CatalogueRoles.h"

namespace CatalogueRoles {

namespace {

QHash<int, QByteArray> commonNames()
{
    return {
        { IdRole, "id" },
        { NameRole, "name" },
        { StreamIdRole, "streamId" },
        { CategoryIdRole, "categoryId" },
        { ImageRole, "image" },
    };
}

QHash<int, QByteArray> vodNames()
{
    // Starts from the five common roles, so films and series expose nine names in all.
    QHash<int, QByteArray> roles = commonNames();
    roles.insert(RatingRole, "rating");
    roles.insert(YearRole, "year");
    roles.insert(AddedRole, "added");
    roles.insert(GenreRole, "genre");
    return roles;
}

QString text(const std::optional<QString> &value)
{
    // Absent text reads as an empty QString rather than an invalid QVariant, so a delegate gets
    // text rather than undefined.
    return value.value_or(QString());
}

// Films and series share their fields' names and meaning.
template<typename T> QVariant vodData(const T &item, int role)
{
    switch (role) {
    case IdRole:
        return item.id;
    case NameRole:
        return item.name;
    case StreamIdRole:
        return item.streamId;
    case CategoryIdRole:
        return text(item.categoryId);
    case ImageRole:
        // The stream icon wins when present, else the cover, else empty text.
        return item.streamIcon ? *item.streamIcon : text(item.cover);
    case RatingRole:
        return text(item.rating);
    case YearRole:
        return releaseYear(item.releaseDate);
    case AddedRole:
        return text(item.added);
    case GenreRole:
        return text(item.genre);
    default:
        return {};
    }
}

} // namespace

QString releaseYear(const std::optional<QString> &releaseDate)
{
    // Example: "2019-05-01" gives "2019"; "201" or an absent date gives empty text.
    if (!releaseDate || releaseDate->size() < 4)
        return {};
    return releaseDate->left(4);
}

QHash<int, QByteArray> names(const Channel *)
{
    QHash<int, QByteArray> roles = commonNames();
    roles.insert(NumberRole, "number");
    roles.insert(EpgChannelIdRole, "epgChannelId");
    roles.insert(HasArchiveRole, "hasArchive");
    return roles;
}

QHash<int, QByteArray> names(const Movie *)
{
    return vodNames();
}

QHash<int, QByteArray> names(const Series *)
{
    return vodNames();
}

QVariant data(const Channel &channel, int role)
{
    switch (role) {
    case IdRole:
        return channel.id;
    case NameRole:
        return channel.name;
    case StreamIdRole:
        return channel.streamId.value_or(0);
    case CategoryIdRole:
        return text(channel.categoryId);
    case ImageRole:
        return text(channel.streamIcon);
    case NumberRole:
        return channel.num;
    case EpgChannelIdRole:
        return text(channel.epgChannelId);
    case HasArchiveRole:
        // An absent value counts as 0, so absent reads as false and, for example, 1 reads as true.
        return channel.tvArchive.value_or(0) != 0;
    default:
        // Roles of another kind, such as RatingRole asked of a channel, land here.
        return {};
    }
}

QVariant data(const Movie &movie, int role)
{
    return vodData(movie, role);
}

QVariant data(const Series &series, int role)
{
    return vodData(series, role);
}

} // namespace CatalogueRoles
