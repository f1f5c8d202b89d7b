#include "EPGChannelLabels.h"

#include <QStringList>

QString EPGChannelLabels::number(qint64 num)
{
    // As "%03d": the width counts the sign.
    return QString::asprintf("%03lld", static_cast<long long>(num));
}

QString EPGChannelLabels::initials(const QString &name)
{
    QString stripped = name;
    stripped.remove(QStringLiteral("HD"), Qt::CaseInsensitive);
    const QStringList words = stripped.split(u' ', Qt::SkipEmptyParts);
    QString letters;
    for (qsizetype i = 0; i < words.size() && i < 3; ++i)
        letters += words.at(i).front();
    return letters.toUpper();
}
