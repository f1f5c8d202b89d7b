#pragma once

#include <QString>

// The symbol of a genre row, chosen from the genre's name: the lower-cased
// name is searched for the words of each row in turn (action, comedy,
// drama, documentary, horror, animation, family, romance; Turkish and
// English); the first row with a match wins, "folder.fill" otherwise.
namespace GenreSymbols {

QString symbolFor(const QString &genreName);

// The symbol of the rail's "All" row.
QString allSymbol();

} // namespace GenreSymbols
