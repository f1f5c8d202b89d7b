#include "CaptionCase.h"

QString CaptionCase::upper(const QString &text)
{
    // QString's mapping depends on no locale.
    return text.toUpper();
}
