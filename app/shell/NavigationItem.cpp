/*
 * Converts each NavigationItem to its raw text and back, using one table indexed by the enum
 * value.
 */
#include "NavigationItem.h"

namespace {

// The order must match the enum declaration, since lookups index by int(item).
constexpr const char16_t *kRawValues[] = {
    u"home",
    u"liveTV",
    u"movies",
    u"series",
    u"lists",
    u"search",
    u"favorites",
    u"favoriteChannels",
    u"favoriteMovies",
    u"favoriteSeries",
    u"history",
    u"historyChannels",
    u"historyMovies",
    u"historySeries",
    u"epg",
    u"settings",
};
// Checks only the count, not the order.
static_assert(std::size(kRawValues) == allNavigationItems.size());

} // namespace

QString toRaw(NavigationItem item)
{
    return QString::fromUtf16(kRawValues[int(item)]);
}

template<> std::optional<NavigationItem> fromRaw<NavigationItem>(QStringView raw)
{
    // A linear, case-sensitive match; unknown text yields none.
    for (const NavigationItem item : allNavigationItems) {
        if (raw == QStringView(kRawValues[int(item)]))
            return item;
    }
    return std::nullopt;
}
