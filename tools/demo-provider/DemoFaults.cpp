/*
 * Parses rules for injected misbehaviour and hands faults out per request scope. parse reads a
 * rule of the form KIND[@SCOPE][:COUNT] into a DemoFault. DemoFaults keeps the added faults in
 * order under a mutex, and take returns the first fault that hits a scope, counting its uses down.
 */
#include "tools/demo-provider/DemoFaults.h"

#include <QMutexLocker>

namespace {

constexpr int kDefaultSlowMs = 3000;

std::optional<DemoScope> scopeNamed(const QString &name)
{
    // Matching is exact. parse lower-cases the rule first, so scopes are case-insensitive in
    // practice.
    static const QList<std::pair<QString, DemoScope>> names {
        { QStringLiteral("all"), DemoScope::All },
        { QStringLiteral("account"), DemoScope::Account },
        { QStringLiteral("api"), DemoScope::Api },
        { QStringLiteral("playlist"), DemoScope::Playlist },
        { QStringLiteral("guide"), DemoScope::Guide },
        { QStringLiteral("streams"), DemoScope::Streams },
    };
    for (const auto &[text, scope] : names) {
        if (text == name)
            return scope;
    }
    return std::nullopt;
}

std::optional<DemoFault> failed(QString *error, const QString &message)
{
    // The message is stored only when the caller passed somewhere to put it.
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<DemoFault> DemoFault::parse(const QString &rule, QString *error)
{
    QString text = rule.trimmed().toLower();
    DemoFault fault;

    // Parts are stripped from the end: first the count after the last ':', then the scope after
    // '@', and what remains is the kind. "503@api:2" gives a count of 2, scope Api and status 503.
    // A part that is absent keeps its default.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        fault.remaining = text.mid(colon + 1).toInt(&ok);
        if (!ok || fault.remaining < 1)
            return failed(
                error, QStringLiteral("the count after ':' must be a positive number in \"%1\"").arg(rule));
        text.truncate(colon);
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        const auto scope = scopeNamed(text.mid(at + 1));
        if (!scope)
            return failed(error,
                QStringLiteral("unknown scope in \"%1\" (all, account, api, playlist, guide, streams)")
                    .arg(rule));
        fault.scope = *scope;
        text.truncate(at);
    }

    if (text == QLatin1String("drop")) {
        fault.kind = Kind::Drop;
    } else if (text == QLatin1String("truncate")) {
        fault.kind = Kind::Truncate;
    } else if (text == QLatin1String("slow") || text.startsWith(QLatin1String("slow="))) {
        fault.kind = Kind::Slow;
        fault.delayMs = kDefaultSlowMs;
        // "slow" alone waits kDefaultSlowMs and "slow=250" waits 250 ms. "slow=" with no number
        // fails to parse and is rejected.
        if (text.size() > 4) {
            bool ok = false;
            fault.delayMs = text.mid(5).toInt(&ok);
            if (!ok || fault.delayMs < 0)
                return failed(error, QStringLiteral("\"slow=\" needs milliseconds in \"%1\"").arg(rule));
        }
    } else {
        // Any other kind must be a status of 401, 403 or 500..599.
        bool ok = false;
        fault.status = text.toInt(&ok);
        if (!ok
            || !(fault.status == 401 || fault.status == 403 || (fault.status >= 500 && fault.status <= 599)))
            return failed(error,
                QStringLiteral("unknown misbehaviour \"%1\" (401, 403, 5xx, slow[=MS], drop, truncate)")
                    .arg(rule));
        fault.kind = Kind::Status;
    }
    return fault;
}

void DemoFaults::add(const DemoFault &fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.append(fault);
}

void DemoFaults::clear()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
}

bool DemoFaults::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_faults.isEmpty();
}

DemoFault DemoFaults::take(DemoScope scope)
{
    QMutexLocker lock(&m_mutex);
    // Faults are tried in the order they were added, and the first hit wins. With a count of 2,
    // the first take leaves 1 and the second removes the fault. A count that is not positive never
    // reaches zero here, so that fault stays. With no hit, the result is a default-constructed
    // DemoFault.
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        DemoFault &fault = m_faults[i];
        if (!fault.hits(scope))
            continue;
        const DemoFault taken = fault;
        if (fault.remaining > 0 && --fault.remaining == 0)
            m_faults.removeAt(i);
        return taken;
    }
    return {};
}
