/*
 * Derives what a history tile shows for one entry. That is the kind's label, symbol name and
 * colour, the age against a given moment, the watched share, and the artwork address limited to
 * web URLs. Each switch returns an empty string for a kind outside the enum.
 */
#include "HistoryTileText.h"

#include "app/screens/settings/RelativeDateText.h"
#include "shared/services/LocalizationManager.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace HistoryTileText {

QString kindLabel(WatchHistoryItem::ItemType type, bool turkish)
{
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    switch (type) {
    case WatchHistoryItem::ItemType::channel:
        return LocalizationManager::text(LocalizedKey::liveLabel, language);
    case WatchHistoryItem::ItemType::movie:
        return LocalizationManager::text(LocalizedKey::movieBadge, language);
    case WatchHistoryItem::ItemType::series:
        return LocalizationManager::text(LocalizedKey::seriesLabel, language);
    }
    return {};
}

QString kindSymbol(WatchHistoryItem::ItemType type)
{
    switch (type) {
    case WatchHistoryItem::ItemType::channel:
        return QStringLiteral("dot.radiowaves.left.and.right");
    case WatchHistoryItem::ItemType::movie:
        return QStringLiteral("film.fill");
    case WatchHistoryItem::ItemType::series:
        return QStringLiteral("tv.fill");
    }
    return {};
}

QString kindColor(WatchHistoryItem::ItemType type)
{
    switch (type) {
    case WatchHistoryItem::ItemType::channel:
        return QStringLiteral("#EF4444");
    case WatchHistoryItem::ItemType::movie:
        return QStringLiteral("#22B8D4");
    case WatchHistoryItem::ItemType::series:
        return QStringLiteral("#9B5CFF");
    }
    return {};
}

QString age(const QDateTime &watchedAt, const QDateTime &now, bool turkish)
{
    return RelativeDateText::text(watchedAt, now, turkish);
}

// The share is duration over totalDuration: 1800 of 3600 gives 0.5, and 4000 of 3600 is capped to
// 1.0.
std::optional<double> progress(const WatchHistoryItem &item)
{
    // The negated comparison also catches a NaN total, so a missing, zero, negative or NaN total
    // all give no bar.
    if (!item.totalDuration || !(*item.totalDuration > 0))
        return std::nullopt;
    const double share = item.duration / *item.totalDuration;
    // A zero, negative or NaN share also gives no bar rather than an empty one.
    if (std::isnan(share) || !(share > 0))
        return std::nullopt;
    return std::min(share, 1.0);
}

QString imageAddress(const std::optional<QString> &imageURL)
{
    if (!imageURL)
        return {};
    // Strict mode rejects malformed addresses instead of tolerantly repairing them.
    const QUrl url(*imageURL, QUrl::StrictMode);
    // Only http or https with a non-empty host passes, so file paths and relative addresses give
    // an empty string.
    const bool web = url.isValid()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
    return web ? *imageURL : QString();
}

} // namespace HistoryTileText
