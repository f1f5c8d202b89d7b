#pragma once

#include "shared/model/RawValue.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/services/AppLanguage.h"

#include <QString>

#include <array>
#include <optional>

// The sort orders of the series library, in the order of its sort menu.
enum class SeriesSortOption { recommended, newest, ratingDesc, ratingAsc, nameAZ };

inline constexpr std::array<SeriesSortOption, 5> allSeriesSortOptions { SeriesSortOption::recommended,
    SeriesSortOption::newest, SeriesSortOption::ratingDesc, SeriesSortOption::ratingAsc,
    SeriesSortOption::nameAZ };

// "Önerilenler", "En Yeni Eklenenler", "IMDB Puanı (Azalan)",
// "IMDB Puanı (Artan)", "İsim (A-Z)".
QString toRaw(SeriesSortOption option);
template<> std::optional<SeriesSortOption> fromRaw<SeriesSortOption>(QStringView raw);

// The menu row's text and the sort button's text.
QString title(SeriesSortOption option, AppLanguage language);
QString shortTitle(SeriesSortOption option, AppLanguage language);
// The view model's sort at the same position.
SeriesQuerySort querySort(SeriesSortOption option);
