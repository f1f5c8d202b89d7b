/*
 * Maps each sort option to its stored raw text and its two localization keys through one table
 * indexed by the enum's value. The table's rows must therefore stay in enum order, and querySort
 * relies on SeriesQuerySort sharing that order.
 */
#include "SeriesSortOption.h"

#include "shared/services/LocalizationManager.h"

namespace {

struct Texts
{
    const char *raw;
    LocalizedKey title;
    LocalizedKey shortTitle;
};

const Texts &texts(SeriesSortOption option)
{
    // Rows follow the declaration order of SeriesSortOption; an out-of-range option would index
    // past the end.
    static const Texts table[] = {
        { "Önerilenler", LocalizedKey::sortRecommended, LocalizedKey::sortRecommended },
        { "En Yeni Eklenenler", LocalizedKey::sortNewestAdded, LocalizedKey::sortShortNewest },
        { "IMDB Puanı (Azalan)", LocalizedKey::sortRatingDescending, LocalizedKey::rating },
        { "IMDB Puanı (Artan)", LocalizedKey::sortRatingAscending, LocalizedKey::sortShortLowRating },
        { "İsim (A-Z)", LocalizedKey::sortNameAZ, LocalizedKey::sortShortAZ },
    };
    return table[int(option)];
}

} // namespace

QString toRaw(SeriesSortOption option)
{
    return QString::fromUtf8(texts(option).raw);
}

template<> std::optional<SeriesSortOption> fromRaw<SeriesSortOption>(QStringView raw)
{
    // Exact, case-sensitive text match against each option in turn; unknown text gives none.
    for (SeriesSortOption option : allSeriesSortOptions) {
        if (raw == toRaw(option))
            return option;
    }
    return std::nullopt;
}

QString title(SeriesSortOption option, AppLanguage language)
{
    return LocalizationManager::text(texts(option).title, language);
}

QString shortTitle(SeriesSortOption option, AppLanguage language)
{
    return LocalizationManager::text(texts(option).shortTitle, language);
}

SeriesQuerySort querySort(SeriesSortOption option)
{
    // A plain cast by position, so reordering either enum changes which query sort is used.
    return SeriesQuerySort(int(option));
}
