#include "MacSearchQuery.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <exception>

namespace MacSearchQuery {

namespace {

bool includes(MacSearchScope scope, MacSearchScope kind)
{
    return scope == MacSearchScope::all || scope == kind;
}

// One kind: its count and its first page, each 0 / empty when it fails.
template<typename Store, typename Record, typename Sort>
void searchKind(const std::optional<QString> &path, const QString &text, Sort sort, qint64 limit,
    QList<Record> &records, qint64 &count)
{
    if (!path || path->isEmpty())
        return;
    const Store store(*path);
    try {
        count = store.count(std::nullopt, text);
    } catch (const std::exception &) {
        count = 0;
    }
    try {
        records = store.fetchPage(std::nullopt, text, sort, limit, 0);
    } catch (const std::exception &) {
        records.clear();
    }
}

} // namespace

QString trimmed(const QString &text)
{
    return text.trimmed();
}

Limits limits(const QString &trimmedText, MacSearchScope scope)
{
    if (trimmedText.isEmpty())
        return { 8, 8, 0 };
    if (scope == MacSearchScope::all)
        return { 8, 8, 12 };
    return { 36, 36, 48 };
}

MacSearchResult performSearch(const QString &text, MacSearchScope scope, const IndexPaths &paths)
{
    const QString searchText = trimmed(text);
    const Limits limit = limits(searchText, scope);
    MacSearchResult result;
    if (includes(scope, MacSearchScope::movies)) {
        searchKind<MovieIndexStore>(paths.movies, searchText, MovieQuerySort::recommended, limit.movies,
            result.movies, result.movieCount);
    }
    if (includes(scope, MacSearchScope::series)) {
        searchKind<SeriesIndexStore>(paths.series, searchText, SeriesQuerySort::recommended, limit.series,
            result.series, result.seriesCount);
    }
    if (limit.channels > 0 && includes(scope, MacSearchScope::channels)) {
        searchKind<ChannelIndexStore>(paths.channels, searchText, ChannelQuerySort::position, limit.channels,
            result.channels, result.channelCount);
    }
    return result;
}

} // namespace MacSearchQuery
