/*
 * Checks four things about symbols. Every symbol name that the QML views under the app folder
 * write as a literal must resolve through SymbolNames, and so must each bottom navigation icon.
 * The symbol font must draw every codepoint in the table, and the neutral one. Lookups must match
 * exact names only, and SymbolGlyphs must fall back to the neutral glyph for a name it does not
 * know. The views are scanned from the source tree while the test runs, so a name added to a view
 * without a table entry fails here.
 */
#include "app/kit/SymbolNames.h"
#include "app/kit/SymbolGlyphs.h"
#include "app/shell/BottomNavigationModel.h"
#include "tests/support/MessageCapture.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Every symbol name written in the application's views: `name:` of a
// SymbolIcon, and `icon:` / `symbol:` texts that views hand on to one.
QMap<QString, QString> symbolNamesInViews()
{
    // Captures only quoted literals. These are either after `name:` inside a SymbolIcon block with
    // no closing brace in between, or after `icon:`, `symbol:` or `symbolName:`. Names bound to
    // expressions are not captured.
    static const QRegularExpression literal(QStringLiteral(
        R"re((?:SymbolIcon\s*\{[^}]*?\bname|\bicon|\bsymbol|\bsymbolName)\s*:\s*"([^"]+)")re"));
    QMap<QString, QString> names; // name -> file that uses it
    QDirIterator files(QStringLiteral(ZUMLI_SOURCE_DIR "/app"), { QStringLiteral("*.qml") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // Unreadable files are skipped rather than failing the scan.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // A name used in several files keeps only the path scanned last, which is enough to point
        // at one user in a failure message.
        for (auto it = literal.globalMatch(text); it.hasNext();)
            names.insert(it.next().captured(1), path);
    }
    return names;
}

} // namespace

TEST(SymbolNamesTest, EveryNameTheViewsUseResolves)
{
    const QMap<QString, QString> used = symbolNamesInViews();
    // Without this check, a pattern that matched nothing would leave the map empty and the loop
    // below would pass without testing anything.
    EXPECT_TRUE(used.contains(QStringLiteral("chevron.left"))); // the scan finds the views' names
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        EXPECT_TRUE(SymbolNames::codepoint(it.key()))
            << it.key().toStdString() << " in " << it.value().toStdString();
    for (const auto &entry : BottomNavigationModel::entries())
        EXPECT_TRUE(SymbolNames::codepoint(QString::fromLatin1(entry.icon))) << entry.icon;
}

TEST(SymbolNamesTest, TheFontDrawsEveryGlyphOfTheTable)
{
    // A raw font at pixel size 24 is enough to ask which characters it supports.
    const QRawFont font(SymbolGlyphs::fontFile(), 24);
    ASSERT_TRUE(font.isValid()) << SymbolGlyphs::fontFile().toStdString();
    const QStringList names = SymbolNames::names();
    // Guards against a table that is nearly empty, in which case the loop would prove little.
    EXPECT_GT(names.size(), 100);
    for (const QString &name : names)
        EXPECT_TRUE(font.supportsCharacter(*SymbolNames::codepoint(name))) << name.toStdString();
    EXPECT_TRUE(font.supportsCharacter(SymbolNames::neutralCodepoint));
}

TEST(SymbolNamesTest, LookupsAreExact)
{
    EXPECT_EQ(SymbolNames::codepoint(u"house"), char32_t(0xE88A));
    EXPECT_EQ(SymbolNames::codepoint(u"play.tv.fill"), char32_t(0xE639));
    // A case change, a trailing space, an empty name, a prefix of a longer name and an unknown
    // name all miss.
    for (const char16_t *other : { u"House", u"house ", u"", u"play.tv", u"zzz" })
        EXPECT_FALSE(SymbolNames::codepoint(QStringView(other))) << QString::fromUtf16(other).toStdString();
}

TEST(SymbolNamesTest, AnUnknownNameIsReportedOnceAndDrawnAsTheNeutralGlyph)
{
    SymbolGlyphs glyphs;
    EXPECT_FALSE(glyphs.family().isEmpty());
    MessageCapture capture;
    const QString neutral = QString::fromUcs4(&SymbolNames::neutralCodepoint, 1);
    EXPECT_EQ(glyphs.glyph(QStringLiteral("no.such.symbol")), neutral);
    EXPECT_EQ(glyphs.glyph(QStringLiteral("no.such.symbol")), neutral);
    EXPECT_EQ(glyphs.glyph(QString()), neutral);
    // Two lookups of the same unknown name produce one captured message that names it.
    EXPECT_EQ(capture.count(QStringLiteral("no.such.symbol")), 1);
    const char32_t house = 0xE88A;
    EXPECT_EQ(glyphs.glyph(QStringLiteral("house")), QString::fromUcs4(&house, 1));
}
