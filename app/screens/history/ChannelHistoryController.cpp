/*
 * Resolves the channel entries of the watch history into Channel records and opens them in live
 * TV. A lookup gathers the listed entries' ids and reads the channel index on the background
 * runner. It stores the result in m_indexed only while its generation is still current, then calls
 * lookupApplied. When an entry is opened, resolve tries the indexed records first, then the view
 * model's visible items, then all of its loaded channels. The view model is built over the
 * controller's context with an empty optional and handed to followLibrary.
 */
#include "ChannelHistoryController.h"

#include "HistoryIndexLookup.h"

#include "shared/persistence/StorageService.h"

// The default form uses the shared library context and the current UTC time as its clock.
ChannelHistoryController::ChannelHistoryController(QObject *parent)
    : ChannelHistoryController(
        Dependencies { LibraryContext::shared(), [] { return QDateTime::currentDateTimeUtc(); } }, parent)
{ }

ChannelHistoryController::ChannelHistoryController(Dependencies dependencies, QObject *parent)
    : KindHistoryController(WatchHistoryItem::ItemType::channel, std::move(dependencies), parent)
    , m_viewModel(std::make_unique<ChannelListViewModel>(context(), true, std::nullopt))
{
    followLibrary(m_viewModel.get());
}

ChannelHistoryController::~ChannelHistoryController() = default;

void ChannelHistoryController::loadLibrary()
{
    m_viewModel->loadChannels();
}

bool ChannelHistoryController::startLookup(quint64 generation)
{
    QStringList ids;
    // Entries without an itemId cannot be looked up and are skipped.
    for (const WatchHistoryItem &entry : listed()) {
        if (entry.itemId)
            ids.append(*entry.itemId);
    }
    // With no ids, no index file is asked for. With no file, the previous results are dropped and
    // false reports that no lookup was started.
    const std::optional<QString> file = ids.isEmpty() ? std::nullopt : storage().channelIndexURL();
    if (!file) {
        m_indexed.clear();
        return false;
    }
    // The coroutine begins at once; its result comes back through lookUp, so true means a lookup
    // was started for `generation`.
    QCoro::Task<> lookup = lookUp(generation, *file, std::move(ids));
    Q_UNUSED(lookup);
    return true;
}

QCoro::Task<> ChannelHistoryController::lookUp(quint64 generation, QString file, QList<QString> ids)
{
    // The read may finish after the controller is gone; the QPointer lets the resumed coroutine
    // notice that.
    QPointer<QObject> self(this);
    // The lambda captures its own copies of the path and ids, so the background read touches no
    // controller state.
    QCoro::Task<QHash<QString, Channel>> read = runner().run(BackgroundRunner::Priority::userInitiated,
        [file, ids] { return HistoryIndexLookup::channelsById(file, ids); });
    QHash<QString, Channel> found = co_await read;
    // Only the newest lookup is applied, and none once the screen is gone.
    if (!self || !isCurrentLookup(generation))
        co_return;
    m_indexed = std::move(found);
    lookupApplied();
}

std::optional<Channel> ChannelHistoryController::resolve(const WatchHistoryItem &entry) const
{
    if (!entry.itemId)
        return std::nullopt;
    if (const auto it = m_indexed.constFind(*entry.itemId); it != m_indexed.constEnd())
        return *it;
    // Visible items are tried before the full list, and the first channel with the id wins.
    for (const QList<Channel> *list : { &m_viewModel->visibleItems(), &m_viewModel->channels() }) {
        for (const Channel &channel : *list) {
            if (channel.id == *entry.itemId)
                return channel;
        }
    }
    return std::nullopt;
}

bool ChannelHistoryController::openEntry(const WatchHistoryItem &entry, NavigationManager &navigation)
{
    const std::optional<Channel> channel = resolve(entry);
    // An entry that cannot be resolved leaves navigation untouched and returns false.
    if (channel)
        navigation.openChannelInLiveTV(*channel);
    return channel.has_value();
}
