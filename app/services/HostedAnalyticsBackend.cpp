/*
 * Turns analytics calls into compact JSON documents and hands each one to a Sender, which posts it
 * from the thread the back end was built on. Calls from other threads are queued to that thread
 * through invokeMethod, and a QPointer lets a queued call see that the Sender is gone. An empty or
 * invalid collector URL leaves no Sender, so every call returns early.
 */
#include "HostedAnalyticsBackend.h"

#include "shared/platform/ApplicationInfo.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

#include <atomic>

// Lives on the creating thread and owns the network access there.
class HostedAnalyticsBackend::Sender : public QObject
{
public:
    Sender(QUrl url, int transferTimeoutMs)
        : m_url(std::move(url))
        , m_transferTimeoutMs(transferTimeoutMs)
    { }

    void post(const QByteArray &body)
    {
        QNetworkRequest request(m_url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setTransferTimeout(m_transferTimeoutMs);
        QNetworkReply *reply = m_network.post(request, body);
        // The reply is the connection context, so the slot is dropped if the reply is destroyed
        // first. deleteLater defers the deletion, so the reply can still be read later in this
        // slot.
        connect(reply, &QNetworkReply::finished, reply, [reply] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A missing HTTP status reads as 0, so it also counts as a failure.
            if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
                reportFailureOnce(reply->errorString());
        });
    }

private:
    static void reportFailureOnce(const QString &reason)
    {
        // Static, so there is at most one warning for the whole process, across every Sender and
        // thread.
        static std::atomic<bool> reported { false };
        if (!reported.exchange(true))
            qWarning().noquote() << "analytics: the collector did not take an event (" + reason
                    + "); further failures are not reported";
    }

    QUrl m_url;
    int m_transferTimeoutMs;
    QNetworkAccessManager m_network;
};

namespace {

QJsonValue jsonOf(const AnalyticsValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint64>(&value))
        return *number;
    return std::get<bool>(value);
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    // An absent text is sent as JSON null rather than left out.
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

HostedAnalyticsBackend::HostedAnalyticsBackend()
    : HostedAnalyticsBackend(ApplicationInfo::value(QStringLiteral("ANALYTICS_COLLECTOR_URL")))
{ }

HostedAnalyticsBackend::HostedAnalyticsBackend(QString collectorUrl, int transferTimeoutMs)
    : m_url(collectorUrl.trimmed())
{
    const QUrl url(m_url);
    // Clearing the URL makes collectorUrl() report empty and leaves m_sender null.
    if (m_url.isEmpty() || !url.isValid()) {
        m_url.clear();
        return;
    }
    m_sender = new Sender(url, transferTimeoutMs);
}

HostedAnalyticsBackend::~HostedAnalyticsBackend()
{
    if (!m_sender)
        return;
    // A QObject must be deleted on its own thread, so a deletion from any other thread is queued
    // to it.
    if (m_sender->thread() == QThread::currentThread())
        delete m_sender.data();
    else
        m_sender->deleteLater();
}

void HostedAnalyticsBackend::track(const QString &name, const AnalyticsParameters &parameters)
{
    // Each call builds its document and passes it to send, which drops it when there is no Sender.
    send(eventDocument(name, parameters));
}

void HostedAnalyticsBackend::setUserProperty(const std::optional<QString> &value, const QString &name)
{
    send(userPropertyDocument(value, name));
}

void HostedAnalyticsBackend::setUserID(const std::optional<QString> &userID)
{
    send(userIDDocument(userID));
}

QJsonObject HostedAnalyticsBackend::eventDocument(const QString &name, const AnalyticsParameters &parameters)
{
    QJsonObject values;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        values.insert(it.key(), jsonOf(it.value()));
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("event") },
        { QStringLiteral("name"), name }, { QStringLiteral("parameters"), values } };
}

QJsonObject HostedAnalyticsBackend::userPropertyDocument(
    const std::optional<QString> &value, const QString &name)
{
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("user_property") },
        { QStringLiteral("name"), name }, { QStringLiteral("value"), optionalText(value) } };
}

QJsonObject HostedAnalyticsBackend::userIDDocument(const std::optional<QString> &userID)
{
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("user_id") },
        { QStringLiteral("user_id"), optionalText(userID) } };
}

void HostedAnalyticsBackend::send(const QJsonObject &document)
{
    // The lambda keeps its own QPointer, so a Sender deleted before the queued call runs is seen
    // as null there.
    QPointer<Sender> sender = m_sender;
    if (!sender)
        return;
    const QByteArray body = QJsonDocument(document).toJson(QJsonDocument::Compact);
    // Runs at once on the sender's thread, else queued to it.
    QMetaObject::invokeMethod(sender.data(), [sender, body] {
        if (sender)
            sender->post(body);
    });
}
