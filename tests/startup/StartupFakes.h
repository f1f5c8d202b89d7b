#pragma once

#include "shared/services/AnalyticsTracking.h"
#include "shared/services/ForceUpdateChecking.h"
#include "tests/support/AsyncTest.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QStringList>

// A version check whose answer the test gives, when it chooses.
class ControlledVersionCheck : public QObject, public ForceUpdateChecking
{
    Q_OBJECT
public:
    QCoro::Task<UpdateStatus> checkForUpdate() override
    {
        ++m_calls;
        co_await qCoro(this, &ControlledVersionCheck::answered);
        ++m_resumed;
        co_return m_status;
    }

    // Answers every waiting check and returns once they have all resumed.
    void answer(const UpdateStatus &status)
    {
        m_status = status;
        emit answered();
        waitUntil([this] { return m_resumed == m_calls; });
    }
    int calls() const { return m_calls; }

signals:
    void answered();

private:
    UpdateStatus m_status;
    int m_calls = 0;
    int m_resumed = 0;
};

// Remembers the names of the events it receives.
class RecordingBackend : public AnalyticsTracking
{
public:
    void track(const QString &name, const AnalyticsParameters &) override { events.append(name); }
    void setUserProperty(const std::optional<QString> &, const QString &) override { }
    void setUserID(const std::optional<QString> &id) override { userIDs.append(id.value_or(QString())); }

    QStringList events;
    QStringList userIDs;
};
