/*
 * Maps each film and series of the catalogue to the id the TMDB answers use for it, and back. Both
 * maps are built together, once, on the first lookup of either kind. Each is built in two passes
 * over the list entries: first the ids the entries name themselves, then ids for the remaining
 * entries, which can move to a higher range to avoid a clash.
 */
#include "tools/demo-provider/DemoTmdbIds.h"

#include <QJsonValue>

#include <algorithm>

namespace {

// A whole number above 0, as text or as a number; else 0.
qint64 wholeNumber(const QJsonValue &value)
{
    // Only whole numbers from 1 up to below 1e15 are kept, so the qint64 cast stays in range: 12.0
    // gives 12, while 12.5, 0 and -3 give 0.
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number >= 1 && number < 1e15 && number == double(qint64(number)) ? qint64(number) : 0;
    }
    if (!value.isString())
        return 0;
    bool ok = false;
    // Text is trimmed first, so " 42 " gives 42; "0", "-3" and "abc" give 0.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok && number > 0 ? number : 0;
}

} // namespace

DemoTmdbIds::DemoTmdbIds(const DemoCatalogue &catalogue)
    : m_catalogue(catalogue)
{ }

std::optional<qint64> DemoTmdbIds::namedId(const QJsonObject &entry)
{
    // "tmdb" wins over "tmdb_id", but an unusable "tmdb" value falls through to "tmdb_id".
    for (const QLatin1String key : { QLatin1String("tmdb"), QLatin1String("tmdb_id") }) {
        if (const qint64 id = wholeNumber(entry.value(key)))
            return id;
    }
    return std::nullopt;
}

DemoTmdbIds::Map DemoTmdbIds::made(const QList<QJsonObject> &entries, const char *idKey)
{
    Map map;
    QList<std::pair<qint64, std::optional<qint64>>> titles; // catalogue id, named id
    titles.reserve(entries.size());
    qint64 highest = 0;
    for (const QJsonObject &entry : entries) {
        const qint64 id = wholeNumber(entry.value(QLatin1String(idKey)));
        if (id == 0)
            continue;
        const std::optional<qint64> named = namedId(entry);
        titles.append({ id, named });
        highest = std::max({ highest, id, named.value_or(0) });
        // The first entry naming an id keeps it; later entries naming the same id still map
        // forward to it.
        if (named && !map.toCatalogue.contains(*named))
            map.toCatalogue.insert(*named, id);
    }
    // This second pass needs every named id in toCatalogue first, so a clash is seen whatever the
    // entry order.
    for (const auto &[id, named] : titles) {
        if (named) {
            map.toTmdb.insert(id, *named);
            continue;
        }
        // Example: stream 5 names 7 and stream 7 names none, so highest is 7 and stream 7 goes by
        // 14. Since highest is at least every id, highest + id is above every named id.
        const qint64 tmdbId = map.toCatalogue.contains(id) ? highest + id : id;
        map.toTmdb.insert(id, tmdbId);
        map.toCatalogue.insert(tmdbId, id);
    }
    return map;
}

const DemoTmdbIds::Map &DemoTmdbIds::map(Kind kind) const
{
    // call_once also holds up concurrent first callers until both maps exist.
    std::call_once(m_made, [this] {
        m_films = made(m_catalogue.objects(DemoCatalogue::List::VodStreams), "stream_id");
        m_series = made(m_catalogue.objects(DemoCatalogue::List::Series), "series_id");
    });
    return kind == Kind::Film ? m_films : m_series;
}

qint64 DemoTmdbIds::tmdbId(Kind kind, qint64 catalogueId) const
{
    return map(kind).toTmdb.value(catalogueId, 0);
}

std::optional<qint64> DemoTmdbIds::catalogueId(Kind kind, qint64 tmdbId) const
{
    const Map &ids = map(kind);
    const auto it = ids.toCatalogue.constFind(tmdbId);
    if (it == ids.toCatalogue.cend())
        return std::nullopt;
    return *it;
}
