#pragma once

#include <QList>
#include <QString>

#include <optional>

// What one search looks through: everything, or one kind of content.
enum class MacSearchScope {
    all,
    movies,
    series,
    channels,
};

namespace MacSearchScopes {

// Every scope, in the order the screen shows their chips.
QList<MacSearchScope> allCases();
QString rawValue(MacSearchScope scope);
// Exactly the four raw values ("all", "movies", "series", "channels").
std::optional<MacSearchScope> fromRawValue(const QString &raw);
// The chip's name in Turkish or English.
QString title(MacSearchScope scope, bool turkish);

} // namespace MacSearchScopes
