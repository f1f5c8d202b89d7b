#include "EPGChannelLabels.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

// The first character of `word` as a reader sees it: a letter outside the
// basic plane takes two UTF-16 units, an accented letter or a flag more.
QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return end < 0 ? word : word.left(end);
}

} // namespace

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
        letters += firstCharacter(words.at(i));
    return letters.toUpper();
}
