#pragma once

#include "shared/services/AnalyticsTracking.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

// Sends every call as one JSON document by HTTP POST to the analytics
// collector given at build time ("ANALYTICS_COLLECTOR_URL"); with no
// collector it drops everything. Calls may come from any thread; the
// requests are made on the thread that created the back end (the main
// thread). What the collector does with a document is its own affair:
// failures are dropped.
//
//   {"type":"event","name":"app_open","parameters":{"platform":"linux",...}}
//   {"type":"user_property","name":"plan","value":"gold"}      (value may be null)
//   {"type":"user_id","user_id":"42"}                            (may be null)
class HostedAnalyticsBackend : public AnalyticsTracking
{
public:
    HostedAnalyticsBackend();
    explicit HostedAnalyticsBackend(QString collectorUrl, int transferTimeoutMs = 10000);
    ~HostedAnalyticsBackend() override;

    QString collectorUrl() const { return m_url; }

    void track(const QString &name, const AnalyticsParameters &parameters) override;
    void setUserProperty(const std::optional<QString> &value, const QString &name) override;
    void setUserID(const std::optional<QString> &userID) override;

    static QJsonObject eventDocument(const QString &name, const AnalyticsParameters &parameters);
    static QJsonObject userPropertyDocument(const std::optional<QString> &value, const QString &name);
    static QJsonObject userIDDocument(const std::optional<QString> &userID);

private:
    class Sender;
    void send(const QJsonObject &document);

    QString m_url;
    QPointer<Sender> m_sender;
};
