#pragma once

#include <QString>

// Compares dotted version texts number by number ("1.10" is above "1.9",
// "1.2" equals "1.2.0"). Empty pieces and pieces that are not whole numbers
// are left out; a missing number counts as 0.
class VersionComparer
{
public:
    // -1 when a is lower than b, 0 when equal, 1 when higher.
    static int compare(const QString &a, const QString &b);
};
