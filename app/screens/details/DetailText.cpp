/*
 * Builds short initials from the words of a name.
 */
#include "DetailText.h"

#include <QStringList>

namespace DetailText {

QString initials(const QString &name)
{
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString result;
    // "Ann  van Berg" gives "Av"; an empty or all-blank name gives an empty string.
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        result += words.at(i).left(1);
    return result;
}

} // namespace DetailText
