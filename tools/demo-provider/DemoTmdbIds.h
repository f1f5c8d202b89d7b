#pragma once

#include "tools/demo-provider/DemoCatalogue.h"

#include <QHash>
#include <QJsonObject>

#include <mutex>
#include <optional>

// The TMDB id under which the demo's stand-ins know each film and series
// of the catalogue, and the way back. Films and series are apart, as
// TMDB's movie and tv ids are.
//
// A title whose list entry names a TMDB id of its own ("tmdb", else
// "tmdb_id"; a whole number above 0, as text or number) goes by that id,
// as the application asks TMDB for it. Two entries naming the same id are
// one TMDB title: the id leads back to the first of them. A title naming
// none goes by its catalogue id (stream id, series id), which is what a
// search finds it by; when an entry of its kind names that same id as its
// TMDB id, it goes instead by its catalogue id plus a base above every id
// of that kind, so no two titles share an id.
class DemoTmdbIds
{
public:
    enum class Kind { Film, Series };

    explicit DemoTmdbIds(const DemoCatalogue &catalogue);

    // The TMDB id a list entry names, if any.
    static std::optional<qint64> namedId(const QJsonObject &entry);

    // 0 when the catalogue has no such title.
    qint64 tmdbId(Kind kind, qint64 catalogueId) const;
    std::optional<qint64> catalogueId(Kind kind, qint64 tmdbId) const;

private:
    struct Map
    {
        QHash<qint64, qint64> toTmdb;
        QHash<qint64, qint64> toCatalogue;
    };

    // Made on first use, both at once.
    const Map &map(Kind kind) const;
    static Map made(const QList<QJsonObject> &entries, const char *idKey);

    const DemoCatalogue &m_catalogue;
    mutable std::once_flag m_made;
    mutable Map m_films;
    mutable Map m_series;
};
