/*
 * Picks a number text's characters by place from the right, counting UTF-16 units and keeping a
 * surrogate pair whole; digitAt reads characterAt's result as an ASCII digit.
 */
#include "RollingDigits.h"

QString RollingDigits::characterAt(const QString &text, int fromRight)
{
    if (fromRight < 0 || fromRight >= text.size())
        return {};
    const qsizetype at = text.size() - 1 - fromRight;
    // A surrogate pair stays whole: its low half is the character's place.
    if (text.at(at).isLowSurrogate() && at > 0 && text.at(at - 1).isHighSurrogate())
        return text.mid(at - 1, 2);
    return text.mid(at, 1);
}

int RollingDigits::digitAt(const QString &text, int fromRight)
{
    const QString character = characterAt(text, fromRight);
    // An empty place or a two-unit character gives -1. Example: "120" at place 0 gives 0, at place
    // 2 gives 1.
    if (character.size() != 1)
        return -1;
    const QChar c = character.at(0);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}
