#pragma once

#include "app/screens/guide/EPGProgrammeLoader.h"
#include "shared/providers/EPGUnavailableError.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <deque>
#include <memory>

// A programme resolver whose answers the test gives, per channel, in the
// order it chooses.
class FakeResolver
{
public:
    EPGProgrammeLoader::Resolve resolve()
    {
        return [this](Channel channel) -> QCoro::Task<QList<EPGItem>> {
            requests.append(channel.id);
            auto promise = std::make_shared<QPromise<QList<EPGItem>>>();
            promise->start();
            QFuture<QList<EPGItem>> future = promise->future();
            m_calls.push_back({ channel.id, promise });
            co_return co_await future;
        };
    }

    // Answers the oldest waiting request of the channel; false when none waits.
    bool answer(const QString &channelId, const QList<EPGItem> &items)
    {
        for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
            if (it->first == channelId) {
                auto promise = it->second;
                m_calls.erase(it);
                promise->addResult(items);
                promise->finish();
                return true;
            }
        }
        return false;
    }
    // Fails the oldest waiting request of the channel as the resolver does
    // when every guide source failed; false when none waits.
    bool fail(const QString &channelId)
    {
        for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
            if (it->first == channelId) {
                auto promise = it->second;
                m_calls.erase(it);
                promise->setException(std::make_exception_ptr(EPGUnavailableError()));
                promise->finish();
                return true;
            }
        }
        return false;
    }
    int waiting() const { return int(m_calls.size()); }

    QStringList requests;

private:
    std::deque<std::pair<QString, std::shared_ptr<QPromise<QList<EPGItem>>>>> m_calls;
};

// A programme of `hours` hours starting `fromNow` hours from now (local).
inline EPGItem programmeFromNow(const QString &id, double fromNow, double hours = 1)
{
    EPGItem item;
    item.id = id;
    item.title = QStringLiteral("Show ") + id;
    const double now = double(QDateTime::currentSecsSinceEpoch());
    item.startTimestamp = now + fromNow * 3600;
    item.endTimestamp = item.startTimestamp + hours * 3600;
    return item;
}
