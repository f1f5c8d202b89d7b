#include "TitleNormalization.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace {

// "[" or "(", the shortest run of characters that are not line terminators,
// then the matching closing character. The line terminators are spelled out
// so that \r, \v, \f, U+0085, U+2028 and U+2029 stop a group as \n does.
const QRegularExpression &squareBracketGroup()
{
    static const QRegularExpression expression(
        QStringLiteral("\\[[^\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]*?\\]"));
    return expression;
}

const QRegularExpression &parenthesisGroup()
{
    static const QRegularExpression expression(
        QStringLiteral("\\([^\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]*?\\)"));
    return expression;
}

// Deletes the leftmost match and searches the shortened text again from its
// start, until nothing matches.
void removeGroups(QString &text, const QRegularExpression &expression)
{
    for (;;) {
        const QRegularExpressionMatch match = expression.match(text);
        if (!match.hasMatch())
            return;
        text.remove(match.capturedStart(), match.capturedLength());
    }
}

// Lower-cased (Unicode default case mapping, no locale: a dotted capital I
// becomes "i" and a combining dot above) and without bracket groups, square
// ones first. Neither trimmed nor cut.
QString baseText(const QString &title)
{
    QString text = title.toLower();
    if (text.contains(u'['))
        removeGroups(text, squareBracketGroup());
    if (text.contains(u'('))
        removeGroups(text, parenthesisGroup());
    return text;
}

} // namespace

QString normalizeTitle(const QString &title)
{
    QString text = baseText(title);
    const qsizetype dash = text.indexOf(QLatin1StringView(" - "));
    if (dash >= 0)
        text.truncate(dash);
    return text.trimmed();
}

QSet<QString> titleMatchKeys(const QString &title)
{
    const QString base = baseText(title);
    QSet<QString> keys;
    if (const QString whole = base.trimmed(); !whole.isEmpty())
        keys.insert(whole);

    QStringList pieces { base };
    for (const QLatin1StringView separator :
        { QLatin1StringView(" - "), QLatin1StringView(" / "), QLatin1StringView(" | ") }) {
        QStringList split;
        for (const QString &piece : std::as_const(pieces))
            split += piece.split(separator, Qt::KeepEmptyParts);
        pieces = std::move(split);
    }
    for (const QString &piece : std::as_const(pieces)) {
        if (const QString key = piece.trimmed(); !key.isEmpty())
            keys.insert(key);
    }
    return keys;
}
