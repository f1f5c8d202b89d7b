#include "HistoryFilter.h"

namespace HistoryFilters {

QList<HistoryFilter> allCases()
{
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
    return QStringLiteral("all");
}

std::optional<HistoryFilter> fromRawValue(const QString &raw)
{
    for (HistoryFilter filter : allCases()) {
        if (rawValue(filter) == raw)
            return filter;
    }
    return std::nullopt;
}

QString title(HistoryFilter filter, bool turkish)
{
    switch (filter) {
    case HistoryFilter::all:
        return turkish ? QStringLiteral("Tümü") : QStringLiteral("All");
    case HistoryFilter::channels:
        return turkish ? QStringLiteral("Canlı TV") : QStringLiteral("Live TV");
    case HistoryFilter::movies:
        return turkish ? QStringLiteral("Filmler") : QStringLiteral("Movies");
    case HistoryFilter::series:
        return turkish ? QStringLiteral("Diziler") : QStringLiteral("Series");
    }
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
    return {};
}

} // namespace HistoryFilters
