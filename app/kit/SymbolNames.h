#pragma once

#include <QStringList>
#include <QStringView>

#include <optional>

// The one table from the symbol names the views use ("play.tv.fill",
// "house", …) to glyphs of the Material Icons font.
class SymbolNames
{
public:
    // The glyph's code point, or none for a name the table does not know.
    static std::optional<char32_t> codepoint(QStringView name);
    // Every name of the table, sorted.
    static QStringList names();

    // Drawn for a name the table does not know: an empty circle.
    static constexpr char32_t neutralCodepoint = 0xE836;
};
