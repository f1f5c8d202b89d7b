#include "MovieSortOption.h"

using namespace Qt::StringLiterals;

namespace {

struct SortTexts
{
    MovieSortOption option;
    QString raw;
    QString turkishTitle;
    QString englishTitle;
    QString turkishShort;
    QString englishShort;
};

const SortTexts &texts(MovieSortOption option)
{
    static const SortTexts table[] = {
        { MovieSortOption::recommended, u"Önerilenler"_s, u"Önerilenler"_s, u"Recommended"_s,
            u"Önerilenler"_s, u"Recommended"_s },
        { MovieSortOption::newest, u"En Yeni Eklenenler"_s, u"En Yeni Eklenenler"_s, u"Newest Added"_s,
            u"Yeni"_s, u"Newest"_s },
        { MovieSortOption::ratingDesc, u"IMDB Puanı (Azalan)"_s, u"IMDB Puanı (Azalan)"_s,
            u"IMDB Rating (Descending)"_s, u"Puan"_s, u"Rating"_s },
        { MovieSortOption::ratingAsc, u"IMDB Puanı (Artan)"_s, u"IMDB Puanı (Artan)"_s,
            u"IMDB Rating (Ascending)"_s, u"Düşük Puan"_s, u"Low Rating"_s },
        { MovieSortOption::nameAZ, u"İsim (A-Z)"_s, u"İsim (A-Z)"_s, u"Name (A-Z)"_s, u"A-Z"_s, u"A-Z"_s },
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
    for (MovieSortOption option : allMovieSortOptions) {
        if (texts(option).raw == raw)
            return option;
    }
    return std::nullopt;
}

QString sortTitle(MovieSortOption option, AppLanguage language)
{
    return language == AppLanguage::turkish ? texts(option).turkishTitle : texts(option).englishTitle;
}

QString sortShortTitle(MovieSortOption option, AppLanguage language)
{
    return language == AppLanguage::turkish ? texts(option).turkishShort : texts(option).englishShort;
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
    return MovieQuerySort::recommended;
}
