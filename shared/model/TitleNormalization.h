#pragma once

// Title keys of films and series: one key per title for grouping and lookup
// (`normalizeTitle`) and the set of keys under which a title can be found
// (`titleMatchKeys`). They sit with the catalogue records so that the index
// stores and the view models both build on them.
//
// Both functions are pure and thread-safe.

#include <QSet>
#include <QString>

// The title key: the base text cut before the first " - " and trimmed of
// white space and line breaks. May be empty.
QString normalizeTitle(const QString &title);

// The match keys: the trimmed base text as a whole, and every trimmed piece
// of it after splitting at " - ", then at " / ", then at " | ". Empty texts
// are never keys. May be empty.
QSet<QString> titleMatchKeys(const QString &title);
