#pragma once

#include "KindHistoryController.h"

#include "shared/model/Channel.h"
#include "shared/viewmodels/ChannelListViewModel.h"

#include <QHash>

#include <qcoro/qcorotask.h>

#include <memory>

// The live channel history screen: the channel entries, opened through the channel index
// or, failing that, the channels that its library view model has loaded.
class ChannelHistoryController : public KindHistoryController
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the shared store, provider, thread pool and analytics.
    explicit ChannelHistoryController(QObject *parent = nullptr);
    ChannelHistoryController(Dependencies dependencies, QObject *parent = nullptr);
    ~ChannelHistoryController() override;

    ChannelListViewModel *viewModel() const { return m_viewModel.get(); }
    // The records found by the newest applied lookup.
    const QHash<QString, Channel> &indexed() const { return m_indexed; }
    // The record behind an entry: the lookup's first, then the view model's.
    std::optional<Channel> resolve(const WatchHistoryItem &entry) const;

protected:
    void loadLibrary() override;
    bool startLookup(quint64 generation) override;
    bool openEntry(const WatchHistoryItem &entry, NavigationManager &navigation) override;
    NavigationItem libraryItem() const override { return NavigationItem::liveTV; }

private:
    QCoro::Task<> lookUp(quint64 generation, QString file, QList<QString> ids);

    std::unique_ptr<ChannelListViewModel> m_viewModel;
    QHash<QString, Channel> m_indexed;
};
