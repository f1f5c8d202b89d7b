/*
 * Picks a symbol name for a series category by searching its lower-cased name for fixed English or
 * Turkish word stems. The first rule with a matching stem decides, and a name that matches none
 * gets the folder symbol.
 */
#include "SeriesCategoryIcon.h"

#include <initializer_list>

QString seriesCategoryIcon(const QString &categoryName)
{
    struct Rule
    {
        std::initializer_list<const char *> words;
        const char *symbol;
    };
    // Order decides ties: "Komedi Dram" contains both "komedi" and "dram", and it gets the drama
    // masks because that rule comes first.
    static const Rule rules[] = {
        { { "dram" }, "theatermasks.fill" },
        { { "gizem", "mystery" }, "questionmark.circle.fill" },
        { { "fantastik", "fantasy" }, "sparkles" },
        { { "gerilim", "thriller" }, "exclamationmark.triangle.fill" },
        { { "belgesel", "documentary" }, "globe.europe.africa.fill" },
        { { "komedi", "comedy" }, "face.smiling.fill" },
        { { "anim" }, "wand.and.stars" },
        { { "cocuk", "kids" }, "figure.2.and.child.holdinghands" },
        { { "aile", "family" }, "person.2.fill" },
    };
    // QString::toLower is Unicode's default mapping, independent of the locale.
    const QString name = categoryName.toLower();
    for (const Rule &rule : rules) {
        for (const char *word : rule.words) {
            // A substring test, so "dram" matches "Drama" and "Dramalar", and "anim" matches
            // "Animasyon" and "Anime".
            if (name.contains(QLatin1String(word)))
                return QString::fromLatin1(rule.symbol);
        }
    }
    return QStringLiteral("folder.fill");
}
