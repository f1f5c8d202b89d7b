/*
 * Loads the icon font once per process and turns symbol names into one-character strings through
 * SymbolNames. A name missing from the table is drawn with the neutral glyph and warned about once
 * per SymbolGlyphs object.
 */
#include "SymbolGlyphs.h"

#include "SymbolNames.h"

#include <QFontDatabase>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSymbols, "zumli.kit.symbols")

QString loadFamily()
{
    // Application fonts are process-wide: one load serves every engine.
    static const QString family = [] {
        // A negative id means the file could not be loaded.
        const int id = QFontDatabase::addApplicationFont(SymbolGlyphs::fontFile());
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcSymbols) << "cannot load the symbol font" << SymbolGlyphs::fontFile()
                                 << "- install fonts-material-design-icons-iconfont";
            // The family then stays empty for the rest of the process, since the lambda runs only
            // once.
            return QString();
        }
        return families.first();
    }();
    return family;
}

} // namespace

SymbolGlyphs::SymbolGlyphs(QObject *parent)
    : QObject(parent)
    , m_family(loadFamily())
{ }

QString SymbolGlyphs::fontFile()
{
    return QStringLiteral(
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

QString SymbolGlyphs::glyph(const QString &name)
{
    std::optional<char32_t> codepoint = SymbolNames::codepoint(name);
    if (!codepoint) {
        // Remembering reported names keeps a repeated lookup from flooding the log.
        if (!m_reported.contains(name)) {
            m_reported.insert(name);
            qCWarning(lcSymbols) << "no glyph for the symbol name" << name << "- add it to SymbolNames.cpp";
        }
        codepoint = SymbolNames::neutralCodepoint;
    }
    // A code point above U+FFFF would give a two-unit surrogate pair.
    return QString::fromUcs4(&*codepoint, 1);
}
