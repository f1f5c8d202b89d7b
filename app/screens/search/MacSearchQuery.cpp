#include "MacSearchQuery.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QFuture>
#include <QList>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <vector>

namespace MacSearchQuery {

namespace {

bool includes(MacSearchScope scope, MacSearchScope kind)
{
    return scope == MacSearchScope::all || scope == kind;
}

// The count and the first page of one kind, as two reads, each giving 0 /
// an empty list when it fails.
template<typename Store, typename Record, typename Sort>
void addKind(std::vector<std::function<void()>> &reads, const std::optional<QString> &path,
    const QString &text, Sort sort, qint64 limit, QList<Record> &records, qint64 &count)
{
    if (!path || path->isEmpty())
        return;
    reads.push_back([&count, file = *path, text] {
        try {
            count = Store(file).count(std::nullopt, text);
        } catch (const std::exception &) {
            count = 0;
        }
    });
    reads.push_back([&records, file = *path, text, sort, limit] {
        try {
            records = Store(file).fetchPage(std::nullopt, text, sort, limit, 0);
        } catch (const std::exception &) {
            records.clear();
        }
    });
}

// Runs the reads side by side: all but the last on the thread pool, the
// last on this thread, and returns once all are done. Each read opens its
// own connection and writes only its own part of the result.
void runTogether(const std::vector<std::function<void()>> &reads)
{
    if (reads.empty())
        return;
    QList<QFuture<void>> others;
    for (size_t i = 0; i + 1 < reads.size(); ++i)
        others.append(QtConcurrent::run(reads[i]));
    reads.back()();
    // A read that has not started yet runs on this thread instead of waiting
    // for a free one.
    for (QFuture<void> &other : others)
        other.waitForFinished();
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
    std::vector<std::function<void()>> reads;
    if (includes(scope, MacSearchScope::movies)) {
        addKind<MovieIndexStore>(reads, paths.movies, searchText, MovieQuerySort::recommended, limit.movies,
            result.movies, result.movieCount);
    }
    if (includes(scope, MacSearchScope::series)) {
        addKind<SeriesIndexStore>(reads, paths.series, searchText, SeriesQuerySort::recommended, limit.series,
            result.series, result.seriesCount);
    }
    if (limit.channels > 0 && includes(scope, MacSearchScope::channels)) {
        addKind<ChannelIndexStore>(reads, paths.channels, searchText, ChannelQuerySort::position,
            limit.channels, result.channels, result.channelCount);
    }
    runTogether(reads);
    return result;
}

} // namespace MacSearchQuery
