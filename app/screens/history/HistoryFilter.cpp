/*
 * Maps each history filter to its stored raw string, its localized title and its symbol name, and
 * maps a raw string back to a filter. fromRawValue walks allCases and compares each case with
 * rawValue. The two directions therefore agree only for cases listed in allCases.
 */
#include "HistoryFilter.h"
#include "shared/services/LocalizationManager.h"

namespace HistoryFilters {

QList<HistoryFilter> allCases()
{
    // fromRawValue tries the filters in this order.
    return { HistoryFilter::all, HistoryFilter::channels, HistoryFilter::movies, HistoryFilter::series };
}

QString rawValue(HistoryFilter filter)
{
    switch (filter) {
    case HistoryFilter::all:
        return QStringLiteral("all");
    case HistoryFilter::channels:
        return QStringLiteral("channels");
    case HistoryFilter::movies:
        return QStringLiteral("movies");
    case HistoryFilter::series:
        return QStringLiteral("series");
    }
    // Only reachable for a value outside the enum, which is stored as "all".
    return QStringLiteral("all");
}

std::optional<HistoryFilter> fromRawValue(const QString &raw)
{
    // The comparison is exact and case-sensitive, so "All" or " all" gives nullopt.
    for (HistoryFilter filter : allCases()) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return std::nullopt;
}

QString title(HistoryFilter filter, bool turkish)
{
    // Every call with `turkish` false uses English.
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    switch (filter) {
    case HistoryFilter::all:
        return LocalizationManager::text(LocalizedKey::all, language);
    case HistoryFilter::channels:
        // The channels filter is titled with the live TV text.
        return LocalizationManager::text(LocalizedKey::liveTV, language);
    case HistoryFilter::movies:
        return LocalizationManager::text(LocalizedKey::movies, language);
    case HistoryFilter::series:
        return LocalizationManager::text(LocalizedKey::series, language);
    }
    // A value outside the enum gets an empty title.
    return {};
}

QString symbol(HistoryFilter filter)
{
    switch (filter) {
    case HistoryFilter::all:
        return QStringLiteral("rectangle.grid.2x2");
    case HistoryFilter::channels:
        return QStringLiteral("dot.radiowaves.left.and.right");
    case HistoryFilter::movies:
        return QStringLiteral("film");
    case HistoryFilter::series:
        return QStringLiteral("tv");
    }
    // A value outside the enum gets an empty symbol name.
    return {};
}

} // namespace HistoryFilters
