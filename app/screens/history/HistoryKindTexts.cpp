/*
 * Builds the texts and symbols of one history kind's screen in one language from localization
 * keys. Each case returns the struct's twelve fields by position in declaration order. Any new
 * field therefore needs a value at the same place in all three cases.
 */
#include "HistoryKindTexts.h"

#include "shared/services/LocalizationManager.h"

HistoryKindTexts HistoryKindTexts::of(WatchHistoryItem::ItemType kind, bool turkish)
{
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    // Wrapping the lookup lets each field name only its key.
    const auto text = [language](LocalizedKey key) { return LocalizationManager::text(key, language); };
    using K = LocalizedKey;
    switch (kind) {
    case WatchHistoryItem::ItemType::channel:
        // The eyebrow starts with a space because it is shown directly after the count.
        return {
            u' ' + text(K::channelHistoryEyebrow),
            text(K::liveTVHistoryTitle),
            text(K::channelHistorySubtitle),
            text(K::searchChannelsPlaceholder),
            text(K::liveTV),
            text(K::noChannelHistoryTitle),
            text(K::noChannelHistoryMessage),
            text(K::noChannelsFound),
            text(K::noChannelHistoryMatchMessage),
            text(K::goToLiveTV),
            QStringLiteral("dot.radiowaves.left.and.right"),
            QStringLiteral("dot.radiowaves.left.and.right"),
        };
    // Unlike channels, films and series use the filled symbol variant for the library button.
    case WatchHistoryItem::ItemType::movie:
        return {
            u' ' + text(K::movieHistoryEyebrow),
            text(K::movieHistoryTitle),
            text(K::movieHistorySubtitle),
            text(K::searchMoviesPlaceholder),
            text(K::movies),
            text(K::noMovieHistoryTitle),
            text(K::noMovieHistoryMessage),
            text(K::noMoviesFound),
            text(K::noMovieHistoryMatchMessage),
            text(K::goToMovies),
            QStringLiteral("film"),
            QStringLiteral("film.fill"),
        };
    case WatchHistoryItem::ItemType::series:
        return {
            u' ' + text(K::seriesHistoryEyebrow),
            text(K::seriesHistoryTitle),
            text(K::seriesHistorySubtitle),
            text(K::searchSeriesPlaceholder),
            text(K::series),
            text(K::noSeriesHistoryTitle),
            text(K::noSeriesHistoryMessage),
            text(K::noSeriesFound),
            text(K::noSeriesHistoryMatchMessage),
            text(K::goToSeries),
            QStringLiteral("tv"),
            QStringLiteral("tv.fill"),
        };
    }
    // Only reachable for a kind outside the enum, and then every field is empty.
    return {};
}
