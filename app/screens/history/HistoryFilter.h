#pragma once

#include <QList>
#include <QString>

#include <optional>

// The filters of the watch history hub: everything, or one kind.
enum class HistoryFilter {
    all,
    channels,
    movies,
    series,
};

namespace HistoryFilters {

QList<HistoryFilter> allCases();
QString rawValue(HistoryFilter filter);
// Exactly "all", "channels", "movies" and "series".
std::optional<HistoryFilter> fromRawValue(const QString &raw);
// "Tümü" / "All", "Canlı TV" / "Live TV", "Filmler" / "Movies", "Diziler" / "Series".
QString title(HistoryFilter filter, bool turkish);
QString symbol(HistoryFilter filter);

} // namespace HistoryFilters
