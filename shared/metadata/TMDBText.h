#pragma once

#include <QString>

#include <optional>

// Text helpers of the TMDB client that count user-perceived characters
// (grapheme clusters), not UTF-16 units.
namespace TMDBText {

// The first `count` characters of `text` when it has at least that many;
// none when it is shorter.
std::optional<QString> leadingCharacters(const QString &text, int count);

// Reads a whole decimal number: ASCII digits with an optional leading plus or
// minus sign and nothing else; none otherwise (also on overflow).
std::optional<qint64> decimalInteger(const QString &text);

} // namespace TMDBText
