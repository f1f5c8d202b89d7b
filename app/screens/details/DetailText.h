#pragma once

#include <QString>

// The small texts of the detail pages: the position text of the resume
// prompt and the initials of a cast member.
namespace DetailText {

// Whole seconds (truncated) as "m:ss" below an hour and "h:mm:ss" from an
// hour on; hours are neither limited nor padded. A negative or non-finite
// value reads as 0; values beyond the 64-bit range are held at its end.
QString formatTime(double seconds);

// The first character of each of the first two words of `name` (words are
// separated by blanks; repeated blanks make no words), letters as written.
QString initials(const QString &name);

} // namespace DetailText
