#include "ScriptErrors.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace {

// What the QML engine, a Binding or a signal handler print on a script
// fault, and what the symbol table prints for a name it does not know.
const QList<QLatin1StringView> &markers()
{
    static const QList<QLatin1StringView> kMarkers {
        QLatin1StringView("TypeError"),
        QLatin1StringView("ReferenceError"),
        QLatin1StringView("RangeError"),
        QLatin1StringView("SyntaxError"),
        QLatin1StringView("is not a function"),
        QLatin1StringView("Cannot read property"),
        QLatin1StringView("Unable to assign"),
        QLatin1StringView("does not exist on"),
        QLatin1StringView("Cannot assign to non-existent property"),
        QLatin1StringView("no glyph for the symbol name"),
    };
    return kMarkers;
}

} // namespace

namespace ScriptErrors {

QString describe(const QString &line)
{
    const auto &all = markers();
    if (std::none_of(all.begin(), all.end(), [&line](QLatin1StringView marker) { return line.contains(marker); }))
        return {};
    // "qrc:/qt/qml/ZumliTV/Home/HomeView.qml:187: TypeError: …" or a
    // file URL; a column may follow the line.
    static const QRegularExpression place(
        QStringLiteral("(?:qrc:|file:)\\S*?/([^/\\s:]+\\.(?:qml|js|mjs)):(\\d+)(?::\\d+)?:?\\s*"));
    const QRegularExpressionMatch match = place.match(line);
    if (!match.hasMatch())
        return line.trimmed();
    const QString message = line.mid(match.capturedEnd()).trimmed();
    return QStringLiteral("%1:%2: %3").arg(match.captured(1), match.captured(2), message);
}

QStringList find(const QByteArray &output)
{
    QStringList found;
    for (const QByteArray &line : output.split('\n')) {
        const QString error = describe(QString::fromUtf8(line));
        if (!error.isEmpty() && !found.contains(error))
            found << error;
    }
    return found;
}

} // namespace ScriptErrors
