#pragma once

#include "AppLanguage.h"
#include "LocalizedKey.h"

#include <QString>

// Numbers inside interface texts, by the interface language rather than the
// system's: counts grouped in threes ("1,500" in English, "1.500" in
// Turkish), a count with its word, and numbered titles in the language's
// own order ("Season 2", "2. Sezon"), percentages with the sign on the
// language's side.
class CountText
{
public:
    static QString grouped(qint64 count, AppLanguage language);
    // The grouped count, a blank and the word's text: "1.500 kanal".
    static QString counted(qint64 count, LocalizedKey word, AppLanguage language);
    // The word's text and the number: "Season 2" in English, "2. Sezon" in
    // Turkish, where the ordinal number comes first.
    static QString numbered(LocalizedKey word, qint64 number, AppLanguage language);
    // A whole percentage: "%37" in Turkish, "37%" in English.
    static QString percent(qint64 value, AppLanguage language);
};
