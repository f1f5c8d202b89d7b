/*
 * Gives QML a static call into CaptionCase's upper-casing.
 */
#include "ListsUpperCase.h"

#include "shared/services/CaptionCase.h"

QString ListsUpperCase::upperCased(const QString &text)
{
    return CaptionCase::upper(text);
}
