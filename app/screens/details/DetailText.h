#pragma once

#include <QString>

// The small texts of the detail pages (the resume prompt's position text
// is the players' PlayerFormat::formatTime).
namespace DetailText {

// The first character of each of the first two words of `name` (words are
// separated by blanks; repeated blanks make no words), letters as written.
QString initials(const QString &name);

} // namespace DetailText
