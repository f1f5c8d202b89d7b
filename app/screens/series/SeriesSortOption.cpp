#include "SeriesSortOption.h"

namespace {

struct Texts
{
    const char *raw;
    const char *title[2]; // Turkish, English
    const char *shortTitle[2];
};

const Texts &texts(SeriesSortOption option)
{
    static const Texts table[] = {
        { "Önerilenler", { "Önerilenler", "Recommended" }, { "Önerilenler", "Recommended" } },
        { "En Yeni Eklenenler", { "En Yeni Eklenenler", "Newest Added" }, { "Yeni", "Newest" } },
        { "IMDB Puanı (Azalan)", { "IMDB Puanı (Azalan)", "IMDB Rating (Descending)" },
            { "Puan", "Rating" } },
        { "IMDB Puanı (Artan)", { "IMDB Puanı (Artan)", "IMDB Rating (Ascending)" },
            { "Düşük Puan", "Low Rating" } },
        { "İsim (A-Z)", { "İsim (A-Z)", "Name (A-Z)" }, { "A-Z", "A-Z" } },
    };
    return table[int(option)];
}

int column(AppLanguage language)
{
    return language == AppLanguage::turkish ? 0 : 1;
}

} // namespace

QString toRaw(SeriesSortOption option)
{
    return QString::fromUtf8(texts(option).raw);
}

template<> std::optional<SeriesSortOption> fromRaw<SeriesSortOption>(QStringView raw)
{
    for (SeriesSortOption option : allSeriesSortOptions) {
        if (raw == toRaw(option))
            return option;
    }
    return std::nullopt;
}

QString title(SeriesSortOption option, AppLanguage language)
{
    return QString::fromUtf8(texts(option).title[column(language)]);
}

QString shortTitle(SeriesSortOption option, AppLanguage language)
{
    return QString::fromUtf8(texts(option).shortTitle[column(language)]);
}

SeriesQuerySort querySort(SeriesSortOption option)
{
    return SeriesQuerySort(int(option));
}
