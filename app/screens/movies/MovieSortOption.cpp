/*
 * Keeps one row of texts per sort option and answers the lookups from it: the stored raw title,
 * the localised menu and short titles, and the search from raw to option. The mapping to the
 * index's query sort is a separate switch.
 */
#include "MovieSortOption.h"

#include "shared/services/LocalizationManager.h"

using namespace Qt::StringLiterals;

namespace {

struct SortTexts
{
    MovieSortOption option;
    QString raw;
    LocalizedKey title;
    LocalizedKey shortTitle;
};

const SortTexts &texts(MovieSortOption option)
{
    // The rows must sit in enum order, because the lookup indexes the table by the option's
    // integer value. For example, nameAZ is 4 and lands on the fifth row. A case added or moved
    // without its matching row would return another option's texts.
    static const SortTexts table[] = {
        { MovieSortOption::recommended, u"Önerilenler"_s, LocalizedKey::sortRecommended, LocalizedKey::sortRecommended },
        { MovieSortOption::newest, u"En Yeni Eklenenler"_s, LocalizedKey::sortNewestAdded,
            LocalizedKey::sortShortNewest },
        { MovieSortOption::ratingDesc, u"IMDB Puanı (Azalan)"_s, LocalizedKey::sortRatingDescending,
            LocalizedKey::rating },
        { MovieSortOption::ratingAsc, u"IMDB Puanı (Artan)"_s, LocalizedKey::sortRatingAscending,
            LocalizedKey::sortShortLowRating },
        { MovieSortOption::nameAZ, u"İsim (A-Z)"_s, LocalizedKey::sortNameAZ, LocalizedKey::sortShortAZ },
    };
    return table[int(option)];
}

} // namespace

QString toRaw(MovieSortOption option)
{
    return texts(option).raw;
}

std::optional<MovieSortOption> movieSortOptionFromRaw(const QString &raw)
{
    // This is an exact string comparison, so a title that differs in case or spacing matches no
    // option.
    for (MovieSortOption option : allMovieSortOptions) {
        if (texts(option).raw == raw)
            return option;
    }
    return std::nullopt;
}

QString sortTitle(MovieSortOption option, AppLanguage language)
{
    return LocalizationManager::text(texts(option).title, language);
}

QString sortShortTitle(MovieSortOption option, AppLanguage language)
{
    return LocalizationManager::text(texts(option).shortTitle, language);
}

MovieQuerySort toQuerySort(MovieSortOption option)
{
    switch (option) {
    case MovieSortOption::recommended:
        return MovieQuerySort::recommended;
    case MovieSortOption::newest:
        return MovieQuerySort::newest;
    case MovieSortOption::ratingDesc:
        return MovieQuerySort::ratingDesc;
    case MovieSortOption::ratingAsc:
        return MovieQuerySort::ratingAsc;
    case MovieSortOption::nameAZ:
        return MovieQuerySort::nameAZ;
    }
    // Reached only for a value outside the five cases, which falls back to the recommended order.
    return MovieQuerySort::recommended;
}
