#pragma once

#include "AppLanguage.h"
#include "LocalizedKey.h"

#include <QList>
#include <QString>

// Numbers inside interface texts, by the interface language rather than the
// system's: counts grouped in threes ("1,500" in English, "1.500" in
// Turkish), a count with its word, and numbered titles in the language's
// own order ("Season 2", "2. Sezon"), percentages with the sign on the
// language's side. A word after a count is the plural key; English takes
// its singular twin after a count of one ("1 record", "0 records"), Turkish
// keeps one form after any number ("1 kayıt", "2 kayıt").
class CountText
{
public:
    static QString grouped(qint64 count, AppLanguage language);
    // The key of the word that stands after the count: the plural key
    // itself, or its singular twin in English after a count of one.
    static LocalizedKey wordKey(qint64 count, LocalizedKey plural, AppLanguage language);
    // The plural keys that have a singular twin, with the twin.
    struct WordForms
    {
        LocalizedKey plural;
        LocalizedKey singular;
    };
    static const QList<WordForms> &wordForms();
    // The grouped count, a blank and the word's text by the count:
    // "1.500 kanal", "1 channel", "2 channels".
    static QString counted(qint64 count, LocalizedKey word, AppLanguage language);
    // The same with the count in plain digits, whatever its size ("2814
    // results"): for the screens whose counts are never grouped, so that a
    // caption reads like the bare counts beside it.
    static QString plainCounted(qint64 count, LocalizedKey word, AppLanguage language);
    // The word's text and the number: "Season 2" in English, "2. Sezon" in
    // Turkish, where the ordinal number comes first.
    static QString numbered(LocalizedKey word, qint64 number, AppLanguage language);
    // A whole percentage: "%37" in Turkish, "37%" in English.
    static QString percent(qint64 value, AppLanguage language);
};
