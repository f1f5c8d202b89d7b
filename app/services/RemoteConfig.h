#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// Remote key-value configuration: one JSON object fetched from a URL given
// at build time ("REMOTE_CONFIG_URL"), with in-app defaults for keys the
// server does not send. A fetch within the minimum interval of the last
// successful one is answered from the values fetched then. Main thread.
class RemoteConfig : public QObject
{
    Q_OBJECT
public:
    enum class FetchStatus {
        fetched, // new values came from the server
        throttled, // answered from values fetched earlier
        failed, // no URL, transport failure, bad status or not a JSON object
    };

    enum class Source {
        remote, // the last successful fetch holds the key
        defaultValue, // an in-app default holds it
        staticValue, // neither: empty text, false
    };

    struct Value
    {
        Source source = Source::staticValue;
        QString text;
        bool boolean = false;
    };

    using Clock = std::function<QDateTime()>;

    static RemoteConfig &shared();

    // An empty `url` makes every fetch fail. Without a network manager the
    // object makes its own; without a clock it uses the system clock.
    explicit RemoteConfig(
        QString url, QNetworkAccessManager *network = nullptr, Clock clock = {}, QObject *parent = nullptr);

    // The address values are fetched from; empty when none was given.
    QString url() const { return m_url; }
    void setMinimumFetchInterval(qint64 seconds) { m_minimumFetchInterval = seconds; }
    qint64 minimumFetchInterval() const { return m_minimumFetchInterval; }
    // Texts as QString, Booleans as bool.
    void setDefaults(const QVariantMap &defaults) { m_defaults = defaults; }
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }

    QCoro::Task<FetchStatus> fetchAndActivate();

    Value value(const QString &key) const;

private:
    QString m_url;
    QNetworkAccessManager *m_network;
    Clock m_clock;
    qint64 m_minimumFetchInterval = 3600;
    int m_transferTimeoutMs = 15000;
    QVariantMap m_defaults;
    QJsonObject m_remote;
    std::optional<QDateTime> m_lastFetch;
};
