#pragma once

#include <QString>

// The symbol of a series category, from words of its name (lower-cased
// without regard to the user's locale): drama, mystery, fantasy, thriller,
// documentary, comedy, animation, kids, family, else a folder.
QString seriesCategoryIcon(const QString &categoryName);
