#pragma once

#include "shared/persistence/IndexQuerySort.h"
#include "shared/services/AppLanguage.h"

#include <QString>

#include <array>
#include <optional>

// The orders the film library offers, in menu order. The raw values are
// the Turkish titles; each case reaches the film index as the query sort of
// the same name. The series library shows the same titles.
enum class MovieSortOption { recommended, newest, ratingDesc, ratingAsc, nameAZ };

inline constexpr std::array<MovieSortOption, 5> allMovieSortOptions { MovieSortOption::recommended,
    MovieSortOption::newest, MovieSortOption::ratingDesc, MovieSortOption::ratingAsc,
    MovieSortOption::nameAZ };

QString toRaw(MovieSortOption option);
// Exactly one of the five raw values; none for anything else.
std::optional<MovieSortOption> movieSortOptionFromRaw(const QString &raw);
// The menu title and the short title of the header's sort button.
QString sortTitle(MovieSortOption option, AppLanguage language);
QString sortShortTitle(MovieSortOption option, AppLanguage language);
MovieQuerySort toQuerySort(MovieSortOption option);

// The two ways the library lays out its films.
enum class MovieViewMode { grid, list };
