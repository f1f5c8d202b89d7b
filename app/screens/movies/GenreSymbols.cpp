/*
 * Maps a genre name to a symbol name by substring search over an ordered table, and names the
 * symbol of the "All" row.
 */
#include "GenreSymbols.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace GenreSymbols {

QString symbolFor(const QString &genreName)
{
    struct Row
    {
        QStringList words;
        QString symbol;
    };
    static const Row rows[] = {
        { { u"aksiyon"_s, u"action"_s }, u"bolt.fill"_s },
        { { u"komedi"_s, u"comedy"_s }, u"face.smiling.fill"_s },
        { { u"dram"_s, u"drama"_s }, u"theatermasks.fill"_s },
        { { u"belgesel"_s, u"documentary"_s }, u"globe.europe.africa.fill"_s },
        { { u"korku"_s, u"horror"_s }, u"moon.fill"_s },
        { { u"anim"_s }, u"sparkles"_s },
        { { u"aile"_s, u"family"_s }, u"person.2.fill"_s },
        { { u"romantik"_s, u"romance"_s }, u"heart.fill"_s },
    };
    const QString name = genreName.toLower();
    // Table order settles names that match several rows: "romantik komedi" contains both "komedi"
    // and "romantik", and the comedy row comes first, so it gets face.smiling.fill. The lone
    // "anim" catches any name containing it.
    for (const Row &row : rows) {
        for (const QString &word : row.words) {
            if (name.contains(word))
                return row.symbol;
        }
    }
    return u"folder.fill"_s;
}

QString allSymbol()
{
    return u"rectangle.stack.fill"_s;
}

} // namespace GenreSymbols
