#include "shared/model/TitleNormalization.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TitleCase
{
    QString title;
    QString key;
    QStringList matchKeys;
};

QString combiningDot(const QString &before, const QString &after)
{
    return before + QChar(0x0307) + after;
}

} // namespace

TEST(TitleNormalizationTest, KeysAndMatchKeysOfDecoratedTitles)
{
    const QString diziKey = combiningDot(u"di"_s, u"zi"_s) + QChar(0x0307);
    const QList<TitleCase> cases {
        { u"[4K] Film Adı (2019)"_s, u"film adı"_s, { u"film adı"_s } },
        { u"Film - Yönetmen Kurgusu"_s, u"film"_s,
            { u"film - yönetmen kurgusu"_s, u"film"_s, u"yönetmen kurgusu"_s } },
        { u"A / B | C"_s, u"a / b | c"_s, { u"a / b | c"_s, u"a"_s, u"b"_s, u"c"_s } },
        // The group goes first, so the text starts with " - " and the key is empty.
        { u"[TR] - Film"_s, u""_s, { u"- film"_s, u"film"_s } },
        { u"Film-2020"_s, u"film-2020"_s, { u"film-2020"_s } },
        { u"Film: Part 2"_s, u"film: part 2"_s, { u"film: part 2"_s } },
        { u"Amélie"_s, u"amélie"_s, { u"amélie"_s } },
        // Unicode lower-casing without a locale: İ -> i + combining dot above.
        { u"DİZİ"_s, diziKey, { diziKey } },
        // Dotless ı and I lower-case as such; no folding of accents.
        { u"IRMAK ılık"_s, u"irmak ılık"_s, { u"irmak ılık"_s } },
        { u"Film (2019"_s, u"film (2019"_s, { u"film (2019"_s } },
        // Nested brackets: the first match is "[a [b]", leaving " c] Film".
        { u"[a [b] c] Film"_s, u"c] film"_s, { u"c] film"_s } },
        // A line break inside a group keeps the group.
        { u"Film [HD\nTR]"_s, u"film [hd\ntr]"_s, { u"film [hd\ntr]"_s } },
        { u"Film (HD\r)"_s, u"film (hd\r)"_s, { u"film (hd\r)"_s } },
        { u"[HD](2020)"_s, u""_s, {} },
        { u""_s, u""_s, {} },
        { u"   "_s, u""_s, {} },
        // Several blanks around a separator still split; pieces are trimmed.
        { u"a  -  b"_s, u"a"_s, { u"a  -  b"_s, u"a"_s, u"b"_s } },
        // Square groups go before round ones: "(x [y) z]" loses "[y) z]" first.
        { u"Film (x [y) z]"_s, u"film (x"_s, { u"film (x"_s } },
        // A piece that still holds a later separator is never a key by itself.
        { u"A - B / C"_s, u"a"_s, { u"a - b / c"_s, u"a"_s, u"b"_s, u"c"_s } },
        { u"One | Two - Three"_s, u"one | two"_s,
            { u"one | two - three"_s, u"one"_s, u"two"_s, u"three"_s } },
        { u"  Matrix  (1999) [Multi] - Reloaded "_s, u"matrix"_s,
            { u"matrix    - reloaded"_s, u"matrix"_s, u"reloaded"_s } },
        // Blank pieces between separators are not keys.
        { u"x -  - y"_s, u"x"_s, { u"x -  - y"_s, u"x"_s, u"y"_s } },
    };
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(normalizeTitle(c.title), c.key);
        const QSet<QString> expected(c.matchKeys.begin(), c.matchKeys.end());
        EXPECT_EQ(titleMatchKeys(c.title), expected);
    }
}

TEST(TitleNormalizationTest, TheKeyOfAVariantIsAMatchKeyOfTheCatalogueName)
{
    // How the title lookup pairs a searched title with a catalogue name.
    const QList<std::pair<QString, QString>> pairs {
        { u"The Matrix"_s, u"[4K] The Matrix (1999)"_s },
        { u"The Matrix (1999)"_s, u"The Matrix - 1999"_s },
        { u"Reloaded"_s, u"Matrix - Reloaded"_s },
        { u"Kara Sevda"_s, u"Kara Sevda / Endless Love"_s },
    };
    for (const auto &[searched, catalogueName] : pairs) {
        SCOPED_TRACE(catalogueName.toStdString());
        EXPECT_TRUE(titleMatchKeys(catalogueName).contains(normalizeTitle(searched)));
    }
    EXPECT_FALSE(titleMatchKeys(u"Matrix Reloaded"_s).contains(normalizeTitle(u"Matrix"_s)));
}
