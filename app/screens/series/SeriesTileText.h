#pragma once

#include "shared/model/Series.h"
#include "shared/services/AppLanguage.h"

#include <QString>

// Texts of the library's hero, poster tiles and list rows.
namespace SeriesTileText {

// The provider's five-point rating with one decimal; empty when absent,
// zero or negative.
QString rating(const Series &series);

// A list row's right-hand text: the director, else the first 34
// characters of the cast, else the season count, else "Detay yok" /
// "No details".
QString rowDetail(const Series &series, AppLanguage language);

} // namespace SeriesTileText
