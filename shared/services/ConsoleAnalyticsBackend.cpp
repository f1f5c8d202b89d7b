/*
 * Formats each tracking call as one prefixed text line and passes it to a sink, by default a
 * function that writes UTF-8 to standard output. The static line builders hold all of the
 * formatting, so the lines can be built without an instance.
 */
#include "ConsoleAnalyticsBackend.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

const QString &prefix()
{
    static const QString text = QStringLiteral("📊 [analytics] ");
    return text;
}

void printLine(const QString &line)
{
    // The line end is added only here, so a custom sink receives lines without one. Flushing makes
    // each line appear at once even when stdout is buffered.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

ConsoleAnalyticsBackend::ConsoleAnalyticsBackend()
    : m_sink(&printLine)
{ }

// An empty sink falls back to printing, so m_sink always holds a callable when a tracking call
// comes.
ConsoleAnalyticsBackend::ConsoleAnalyticsBackend(LineSink sink)
    : m_sink(sink ? std::move(sink) : LineSink(&printLine))
{ }

void ConsoleAnalyticsBackend::track(const QString &name, const AnalyticsParameters &parameters)
{
    m_sink(trackLine(name, parameters));
}

void ConsoleAnalyticsBackend::setUserProperty(const std::optional<QString> &value, const QString &name)
{
    m_sink(userPropertyLine(value, name));
}

void ConsoleAnalyticsBackend::setUserID(const std::optional<QString> &userID)
{
    m_sink(userIDLine(userID));
}

QString ConsoleAnalyticsBackend::trackLine(const QString &name, const AnalyticsParameters &parameters)
{
    std::vector<std::pair<QString, AnalyticsValue>> pairs(
        parameters.keyValueBegin(), parameters.keyValueEnd());
    // Orders parameters by key: {b=1, a=true} prints as "a=true b=1".
    std::stable_sort(
        pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList rendered;
    rendered.reserve(static_cast<qsizetype>(pairs.size()));
    for (const auto &[key, value] : pairs)
        rendered.append(key + QLatin1Char('=') + analyticsValueText(value));
    // Two blanks separate the event name from its parameters, so an event with no parameters ends
    // in those two blanks.
    return prefix() + name + QStringLiteral("  ") + rendered.join(QLatin1Char(' '));
}

QString ConsoleAnalyticsBackend::userPropertyLine(const std::optional<QString> &value, const QString &name)
{
    // A missing value prints as nil.
    return prefix() + QStringLiteral("userProperty ") + name + QLatin1Char('=')
        + value.value_or(QStringLiteral("nil"));
}

QString ConsoleAnalyticsBackend::userIDLine(const std::optional<QString> &userID)
{
    return prefix() + QStringLiteral("userID=") + userID.value_or(QStringLiteral("nil"));
}
