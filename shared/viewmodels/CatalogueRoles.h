#pragma once

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>

// The roles of the record list models, as QML delegates read them.
//
// Every kind:  id (text), name (text), streamId (integer, 0 when none),
//              categoryId (text, empty when none), image (text: the logo of
//              a channel, the poster of a film or series; empty when none).
// Channel:     number (the provider's channel number), epgChannelId (text),
//              hasArchive (bool: catch-up is offered).
// Film/series: rating (text), year (first four characters of the release
//              date, empty when shorter), added (text), genre (text).
// An absent value reads as an empty text (or 0, false), never as undefined.
namespace CatalogueRoles {

enum Role {
    IdRole = Qt::UserRole + 1,
    NameRole,
    StreamIdRole,
    CategoryIdRole,
    ImageRole,
    NumberRole,
    EpgChannelIdRole,
    HasArchiveRole,
    RatingRole,
    YearRole,
    AddedRole,
    GenreRole,
};

QHash<int, QByteArray> names(const Channel *);
QHash<int, QByteArray> names(const Movie *);
QHash<int, QByteArray> names(const Series *);

QVariant data(const Channel &channel, int role);
QVariant data(const Movie &movie, int role);
QVariant data(const Series &series, int role);

// The first four characters of a release date, empty when it is shorter or
// absent (the year films and series are matched and shown by).
QString releaseYear(const std::optional<QString> &releaseDate);

} // namespace CatalogueRoles
