#pragma once

#include <QString>

// The symbol name shown beside a live category, chosen by a keyword in its
// name (sport, news, film, cinema, children, music, documentary, national;
// "folder.fill" for anything else). The name is lower-cased by the plain
// Unicode rules, not the Turkish ones: "SİNEMA" becomes "si̇nema" (an i with
// a combining dot) and matches no keyword.
QString categoryIconName(const QString &categoryName);
