#pragma once

#include <QString>

// The texts of a guide row's channel cell.
class EPGChannelLabels
{
public:
    // At least three digits, the sign kept: 7 → "007", -5 → "-05".
    static QString number(qint64 num);
    // The logo's stand-in: the name without "HD" (any case), split at
    // spaces, the first letter of up to three words, upper-cased.
    static QString initials(const QString &name);
};
