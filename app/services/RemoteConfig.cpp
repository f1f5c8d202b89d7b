/*
 * Fetches one JSON object over HTTP as a coroutine and keeps it as the remote values. Lookups
 * answer from those values first, then from the in-app defaults, then with an empty static value.
 * Only a successful fetch sets the time used for throttling, so a failed fetch never throttles a
 * retry.
 */
#include "RemoteConfig.h"

#include "shared/platform/ApplicationInfo.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace {

std::optional<RemoteConfig::Value> valueOf(const QJsonValue &json)
{
    RemoteConfig::Value value;
    value.source = RemoteConfig::Source::remote;
    switch (json.type()) {
    case QJsonValue::String: {
        value.text = json.toString();
        const QString word = value.text.trimmed().toLower();
        // A string counts as true for "true", "yes", "on" or "1" after trimming and lowering case:
        // " Yes " is true and "2" is false.
        value.boolean = word == u"true" || word == u"yes" || word == u"on" || word == u"1";
        return value;
    }
    case QJsonValue::Bool:
        value.boolean = json.toBool();
        value.text = value.boolean ? QStringLiteral("true") : QStringLiteral("false");
        return value;
    case QJsonValue::Double: {
        const double number = json.toDouble();
        value.boolean = number != 0;
        // Uses the shortest round-trip text: 1.5 gives "1.5" and 3 gives "3".
        value.text = QString::number(number, 'g', QLocale::FloatingPointShortest);
        return value;
    }
    default:
        return std::nullopt; // null, arrays and objects hold no usable value
    }
}

} // namespace

RemoteConfig &RemoteConfig::shared()
{
    static RemoteConfig *instance
        = new RemoteConfig(ApplicationInfo::value(QStringLiteral("REMOTE_CONFIG_URL")));
    return *instance;
}

RemoteConfig::RemoteConfig(QString url, QNetworkAccessManager *network, Clock clock, QObject *parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_network(network ? network : new QNetworkAccessManager(this))
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTimeUtc))
{ }

QCoro::Task<RemoteConfig::FetchStatus> RemoteConfig::fetchAndActivate()
{
    const QUrl url(m_url);
    if (m_url.trimmed().isEmpty() || !url.isValid())
        co_return FetchStatus::failed;
    const QDateTime now = m_clock();
    // Throttles only when now is 0 to interval-1 seconds after the last fetch. With 3600, a fetch
    // 1800 s later is throttled, but a clock set back before the last fetch is not.
    if (m_lastFetch && m_lastFetch->secsTo(now) < m_minimumFetchInterval && m_lastFetch->secsTo(now) >= 0)
        co_return FetchStatus::throttled;

    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(m_transferTimeoutMs);
    // The object can be destroyed while the reply is awaited, so the guard is checked after
    // resuming.
    QPointer<RemoteConfig> self(this);
    QNetworkReply *reply = m_network->get(request);
    co_await reply;
    reply->deleteLater();
    if (!self)
        co_return FetchStatus::failed;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return FetchStatus::failed;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        co_return FetchStatus::failed;

    // Replaces all remote values, so keys missing from the new object fall back to their defaults.
    m_remote = document.object();
    // Uses the time taken before the request was sent.
    m_lastFetch = now;
    co_return FetchStatus::fetched;
}

RemoteConfig::Value RemoteConfig::value(const QString &key) const
{
    if (const auto it = m_remote.constFind(key); it != m_remote.constEnd()) {
        // A remote null, array or object does not hide a default for the key.
        if (auto remote = valueOf(it.value()))
            return *remote;
    }
    if (const auto it = m_defaults.constFind(key); it != m_defaults.constEnd()) {
        Value value;
        value.source = Source::defaultValue;
        if (it->typeId() == QMetaType::Bool) {
            value.boolean = it->toBool();
            value.text = value.boolean ? QStringLiteral("true") : QStringLiteral("false");
        } else {
            value.text = it->toString();
            const QString word = value.text.trimmed().toLower();
            value.boolean = word == u"true" || word == u"yes" || word == u"on" || word == u"1";
        }
        return value;
    }
    return Value {};
}
