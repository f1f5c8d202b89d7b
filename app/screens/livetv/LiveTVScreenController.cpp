/*
 * Drives the live TV screen: category and channel selection, the channel list view model, and the
 * selected channel's programme guide. Every user action runs inside an Action; when the outermost
 * one ends, finishAction() compares the selection with what was last reacted to and runs the
 * category and programme reactions until they settle, then publish() pushes the selection to the
 * channel rows and emits stateChanged. Programme loads are coroutines checked against a generation
 * counter, which appear, disappear, refresh and every new load advance. Reactions run only while
 * the screen is shown.
 */
#include "LiveTVScreenController.h"

#include "LiveTVFormat.h"
#include "LiveTVProgrammes.h"

#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/platform/Preferences.h"
#include "shared/providers/EPGResolver.h"

#include <QDateTime>

#include <utility>

// Runs the reactions once the outermost action is over.
class LiveTVScreenController::Action
{
public:
    // Nested actions only count depth, so the reactions run once, after all the selection changes
    // of one user step.
    explicit Action(LiveTVScreenController &controller)
        : m_controller(controller)
    {
        ++m_controller.m_actionDepth;
    }
    ~Action()
    {
        if (--m_controller.m_actionDepth == 0)
            m_controller.finishAction();
    }
    Action(const Action &) = delete;
    Action &operator=(const Action &) = delete;

private:
    LiveTVScreenController &m_controller;
};

namespace {

LiveTVScreenController::Services sharedServices()
{
    // The current time is seconds since 1970 with a millisecond fraction, the unit the programme
    // timestamps are compared in.
    return {
        &StorageService::shared(),
        &Preferences::shared(),
        &NotificationCenter::shared(),
        [](Channel channel) { return EPGResolver::shared().resolvePrograms(std::move(channel)); },
        [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; },
    };
}

std::optional<QString> optionalId(const QString &text)
{
    // The views pass an empty string for no id.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

LiveTVScreenController::LiveTVScreenController(QObject *parent)
    : LiveTVScreenController(LibraryContext::shared(), sharedServices(), parent)
{ }

LiveTVScreenController::LiveTVScreenController(LibraryContext context, Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_viewModel(std::make_unique<ChannelListViewModel>(std::move(context), true, std::nullopt))
    , m_channelRows(std::make_unique<LiveTVChannelRows>(*m_viewModel))
{
    // The selection follows every list the view model shows, whether it is a new first page or an
    // appended page.
    LibraryListModel *visible = m_viewModel->visibleModel();
    // Every list the view model publishes: a first page (a reset) or a
    // further page appended.
    connect(visible, &QAbstractItemModel::modelReset, this, &LiveTVScreenController::followVisibleList);
    connect(visible, &QAbstractItemModel::rowsInserted, this, &LiveTVScreenController::followVisibleList);
    for (auto signal : { &LibraryViewModelBase::categoriesChanged,
             &LibraryViewModelBase::countByCategoryChanged, &LibraryViewModelBase::totalCountChanged }) {
        connect(m_viewModel.get(), signal, this, [this] {
            updateCategoryRows();
            emit stateChanged();
        });
    }
    for (auto signal :
        { &LibraryViewModelBase::isLoadingChanged, &LibraryViewModelBase::errorMessageChanged })
        connect(m_viewModel.get(), signal, this, &LiveTVScreenController::overlayChanged);
    connect(visible, &LibraryListModel::countChanged, this, &LiveTVScreenController::overlayChanged);
    // The detail content is derived from both the state and the overlay, so either change notifies
    // it.
    connect(this, &LiveTVScreenController::stateChanged, this, &LiveTVScreenController::detailContentChanged);
    connect(this, &LiveTVScreenController::overlayChanged, this, &LiveTVScreenController::detailContentChanged);
    // A refresh while hidden is ignored.
    m_services.notifications->observe(NotificationNames::refreshPlaylistData, this, [this](const QVariant &) {
        if (m_shown)
            playlistRefresh();
    });
    updateCategoryRows();
}

LiveTVScreenController::~LiveTVScreenController()
{
    // Rows first: they read the view model's records.
    m_channelRows.reset();
}

void LiveTVScreenController::setNavigation(NavigationManager *navigation)
{
    if (m_navigation == navigation)
        return;
    // The connection is replaced, so the previous navigation manager no longer hands channels
    // over.
    disconnect(m_handOffConnection);
    m_navigation = navigation;
    if (navigation) {
        m_handOffConnection
            = connect(navigation, &NavigationManager::liveTVSelectedChannelChanged, this, [this] {
                  if (m_shown && m_navigation)
                      handOff(m_navigation->liveTVSelectedChannel());
              });
    }
    emit navigationChanged();
}

// ---- derived values ----

std::optional<Channel> LiveTVScreenController::selectedChannel() const
{
    // The order is: the visible channel with the selected id, then the handed-off channel with
    // that id, then the first visible channel. If none applies the result is none, even when an id
    // is set.
    const QList<Channel> &visible = m_viewModel->visibleItems();
    if (m_selectedChannelId) {
        for (const Channel &channel : visible) {
            if (channel.id == *m_selectedChannelId)
                return channel;
        }
        if (m_external && m_external->id == *m_selectedChannelId)
            return m_external;
    }
    if (!visible.isEmpty())
        return visible.first();
    return std::nullopt;
}

std::optional<EPGItem> LiveTVScreenController::currentEPG() const
{
    return LiveTVProgrammes::current(m_epgItems, m_services.now());
}

QList<EPGItem> LiveTVScreenController::nextEPGItems() const
{
    return LiveTVProgrammes::following(m_epgItems, currentEPG());
}

std::optional<QString> LiveTVScreenController::nowTitle(const Channel &channel) const
{
    // Only the selected channel has loaded programmes; other rows show their category name.
    if (m_selectedChannelId && channel.id == *m_selectedChannelId) {
        if (const std::optional<EPGItem> current = currentEPG())
            return current->title;
    }
    return channel.categoryName;
}

QVariant LiveTVScreenController::selectedChannelValue() const
{
    const std::optional<Channel> channel = selectedChannel();
    return channel ? QVariant::fromValue(*channel) : QVariant();
}

QString LiveTVScreenController::selectedChannelName() const
{
    const std::optional<Channel> channel = selectedChannel();
    return channel ? channel->name : QString();
}

QString LiveTVScreenController::columnTitle() const
{
    if (m_selectedCategory) {
        for (const Category &category : m_viewModel->categories()) {
            if (category.categoryId == *m_selectedCategory)
                return category.categoryName;
        }
    }
    return QString();
}

QVariantMap LiveTVScreenController::currentProgramme() const
{
    const std::optional<EPGItem> item = currentEPG();
    // Views get an empty map when no programme is known.
    if (!item)
        return {};
    const double fraction
        = LiveTVFormat::progressFraction(item->startTimestamp, item->endTimestamp, m_services.now());
    return {
        { QStringLiteral("title"), item->title },
        { QStringLiteral("description"), item->description.value_or(QString()) },
        { QStringLiteral("startTime"), LiveTVFormat::clockTime(item->startTimestamp) },
        { QStringLiteral("endTime"), LiveTVFormat::clockTime(item->endTimestamp) },
        { QStringLiteral("progress"), fraction },
        { QStringLiteral("percent"), LiveTVFormat::progressPercent(fraction) },
    };
}

QVariantList LiveTVScreenController::upcomingProgrammes() const
{
    QVariantList rows;
    for (const EPGItem &item : nextEPGItems()) {
        // Stops after upcomingLimit rows, however many follow.
        if (rows.size() == upcomingLimit)
            break;
        rows.append(QVariantMap {
            { QStringLiteral("id"), item.id },
            { QStringLiteral("title"), item.title },
            { QStringLiteral("description"), item.description.value_or(QString()) },
            { QStringLiteral("startTime"), LiveTVFormat::clockTime(item.startTimestamp) },
            { QStringLiteral("minutes"),
                LiveTVFormat::durationMinutes(item.startTimestamp, item.endTimestamp) },
        });
    }
    return rows;
}

QString LiveTVScreenController::guideSection() const
{
    // Loading outranks a known programme; "failed" is shown only when the last load got no guide
    // at all.
    if (m_isLoadingEPG)
        return QStringLiteral("loading");
    if (currentEPG())
        return QStringLiteral("now");
    return m_guideUnavailable ? QStringLiteral("failed") : QStringLiteral("none");
}

QString LiveTVScreenController::overlay() const
{
    // Loading outranks an error, which outranks an empty list.
    if (m_viewModel->isLoading())
        return QStringLiteral("loading");
    if (m_viewModel->hasError())
        return QStringLiteral("error");
    if (m_viewModel->visibleItems().isEmpty())
        return QStringLiteral("empty");
    return QString();
}

QString LiveTVScreenController::detailContent() const
{
    if (hasSelectedChannel())
        return QStringLiteral("channel");
    // Empty while an overlay covers the list, so the detail shows neither a channel nor the
    // no-channel note.
    return overlay().isEmpty() ? QStringLiteral("noChannel") : QString();
}

QVariant LiveTVScreenController::listSheetChannelValue() const
{
    return m_listSheetChannel ? QVariant::fromValue(*m_listSheetChannel) : QVariant();
}

// ---- actions ----

void LiveTVScreenController::appear()
{
    if (m_shown)
        return;
    // The selection changes below react only when this action ends, once m_shown is already true.
    Action action(*this);
    m_shown = true;
    // A screen shown again reads its channel's programmes again: the one on
    // air may have changed meanwhile, and a load its leaving cut short
    // wrote nothing.
    m_reactedChannelId.reset();
    restoreCategory();
    if (m_navigation)
        handOff(m_navigation->liveTVSelectedChannel());
    // A list that failed is not reloaded on showing; retry() does that.
    if (m_viewModel->visibleItems().isEmpty() && !m_viewModel->hasError())
        m_viewModel->loadChannels();
    applyQuery();
    m_isPagePresented = true;
    // The observations start with the values held now.
    followVisibleList();
    // Handing off again after the list is followed makes a channel handed over the final
    // selection, over the first-row fallback.
    if (m_navigation)
        handOff(m_navigation->liveTVSelectedChannel());
}

void LiveTVScreenController::disappear()
{
    // Reactions stop: changes made while hidden are taken as already reacted to.
    m_shown = false;
    // A load still running writes nothing any more.
    ++m_epgGeneration;
}

void LiveTVScreenController::selectCategory(const QString &categoryId)
{
    Action action(*this);
    setCategory(optionalId(categoryId));
}

void LiveTVScreenController::selectChannel(const QString &channelId)
{
    Action action(*this);
    m_external.reset();
    setChannelId(channelId);
}

void LiveTVScreenController::switchChannel(int offset)
{
    Action action(*this);
    const std::optional<Channel> reference = selectedChannel();
    if (!reference)
        return;
    const QList<Channel> &visible = m_viewModel->visibleItems();
    qsizetype index = -1;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        if (visible.at(i).id == reference->id) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    // With five channels and the selection at index 2, an offset of +10 gives index 4 and -5 gives
    // index 0. At index 0 a negative offset does nothing.
    qsizetype target = std::min(index + offset, visible.size() - 1);
    if (target < 0) {
        if (index == 0)
            return;
        target = 0;
    }
    if (target == index)
        return;
    // A channel chosen from the list replaces any handed-off one.
    m_external.reset();
    setChannelId(visible.at(target).id);
}

void LiveTVScreenController::rowShown(const QString &channelId)
{
    // Only the first row of a burst queues the read, so rows shown in one pass of the event loop
    // are read in one call.
    if (m_shownRows.isEmpty())
        QMetaObject::invokeMethod(this, &LiveTVScreenController::readPagesForShownRows, Qt::QueuedConnection);
    m_shownRows.append(channelId);
}

void LiveTVScreenController::readPagesForShownRows()
{
    // The batch is emptied before reading, so rows shown while pages load start a new batch.
    const QStringList rows = std::exchange(m_shownRows, {});
    for (const QString &id : rows)
        m_viewModel->loadMoreForRow(id);
}

void LiveTVScreenController::openGuide()
{
    if (!m_navigation)
        return;
    m_navigation->setSelectedEPGCategory(m_selectedCategory);
    m_navigation->setSelectedItem(NavigationItem::epg);
}

void LiveTVScreenController::addToList()
{
    // The sheet keeps the channel selected when it opened, even if the selection changes later.
    m_listSheetChannel = selectedChannel();
    emit stateChanged();
}

void LiveTVScreenController::closeListSheet()
{
    if (!m_listSheetChannel)
        return;
    m_listSheetChannel.reset();
    emit stateChanged();
}

void LiveTVScreenController::retry()
{
    m_viewModel->loadChannels();
}

// ---- state changes and reactions ----

void LiveTVScreenController::setCategory(const std::optional<QString> &categoryId)
{
    // Only the value is set; the reaction to it happens in finishAction().
    m_selectedCategory = categoryId;
}

void LiveTVScreenController::setChannelId(const std::optional<QString> &channelId)
{
    m_selectedChannelId = channelId;
}

void LiveTVScreenController::finishAction()
{
    // Reactions run only while the screen is shown; changes made while it
    // is not are taken as the values the next reactions compare with.
    ++m_actionDepth;
    // Each round handles one difference and then checks again, because a reaction can change the
    // selection (a category change clears the channel). The loop is bounded at 16 rounds.
    for (int round = 0; round < 16; ++round) {
        if (m_shown && m_reactedCategory != m_selectedCategory) {
            m_reactedCategory = m_selectedCategory;
            categoryChanged();
            continue;
        }
        if (m_shown && m_reactedChannelId != m_selectedChannelId) {
            m_reactedChannelId = m_selectedChannelId;
            programmeLoad();
            continue;
        }
        break;
    }
    // While hidden, the current values become the baseline, so showing the screen does not replay
    // changes made before it.
    if (!m_shown) {
        m_reactedCategory = m_selectedCategory;
        m_reactedChannelId = m_selectedChannelId;
    }
    --m_actionDepth;
    // The depth is restored before publishing, so actions that publish() triggers can run
    // reactions of their own.
    publish();
}

void LiveTVScreenController::publish()
{
    const std::optional<EPGItem> current = currentEPG();
    m_channelRows->setSelection(
        m_selectedChannelId, current ? std::optional<QString>(current->title) : std::nullopt);
    updateCategoryRows();
    emit stateChanged();
}

void LiveTVScreenController::restoreCategory()
{
    Preferences &preferences = *m_services.preferences;
    // A pending category is used once and removed, and takes precedence over the last one saved.
    if (const std::optional<QString> pending = preferences.string(pendingCategoryKey)) {
        setCategory(*pending);
        preferences.remove(pendingCategoryKey);
        return;
    }
    if (const std::optional<QString> last = preferences.string(lastCategoryKey))
        setCategory(*last);
}

void LiveTVScreenController::handOff(const std::optional<Channel> &channel)
{
    if (!channel)
        return;
    Action action(*this);
    m_external = channel;
    setCategory(channel->categoryId);
    setChannelId(channel->id);
    // The handed channel's category is queried directly, so its list loads without waiting for the
    // reaction.
    m_viewModel->applyQuery(channel->categoryId, QString(), ChannelQuerySort::position);
}

void LiveTVScreenController::followVisibleList()
{
    if (!m_shown)
        return;
    Action action(*this);
    const QList<Channel> &visible = m_viewModel->visibleItems();
    if (visible.isEmpty())
        return;
    // A selection that is still visible, or that is the handed-off channel, is kept; otherwise the
    // first visible channel is selected.
    if (m_selectedChannelId) {
        for (const Channel &channel : visible) {
            if (channel.id == *m_selectedChannelId)
                return;
        }
    }
    if (m_external && m_selectedChannelId && m_external->id == *m_selectedChannelId)
        return;
    setChannelId(visible.first().id);
}

void LiveTVScreenController::categoryChanged()
{
    Preferences &preferences = *m_services.preferences;
    if (m_selectedCategory)
        preferences.setString(lastCategoryKey, *m_selectedCategory);
    else
        preferences.remove(lastCategoryKey);
    // Moving to the handed channel's own category keeps it selected; any other category clears the
    // channel and its programmes, so the list's first channel is then selected.
    const std::optional<QString> handedCategory = m_external ? m_external->categoryId : std::nullopt;
    if (m_selectedCategory != handedCategory) {
        setChannelId(std::nullopt);
        m_epgItems.clear();
    }
    applyQuery();
}

void LiveTVScreenController::applyQuery()
{
    m_viewModel->applyQuery(m_selectedCategory, QString(), ChannelQuerySort::position);
}

void LiveTVScreenController::programmeLoad()
{
    // A load still running from an earlier selection is made stale.
    ++m_epgGeneration;
    m_epgItems.clear();
    m_guideUnavailable = false;
    const std::optional<Channel> channel = selectedChannel();
    // With no channel, or automatic guide updates turned off, nothing loads and the guide section
    // shows "none".
    if (!channel || !m_services.storage->isEPGAutoUpdateEnabled()) {
        m_isLoadingEPG = false;
        return;
    }
    m_isLoadingEPG = true;
    // The task is not awaited; the coroutine publishes its own result.
    QCoro::Task<> load = loadProgrammes(*channel, m_epgGeneration);
    Q_UNUSED(load);
}

QCoro::Task<> LiveTVScreenController::loadProgrammes(Channel channel, quint64 generation)
{
    // The guard lets the coroutine tell whether the controller still exists after the await.
    QPointer<LiveTVScreenController> self(this);
    // The source is copied: the controller may be gone when it answers.
    const ProgrammeSource source = m_services.programmes;
    // Nothing when no guide source could be loaded: the card says so rather
    // than that the channel has no guide.
    std::optional<QList<EPGItem>> items;
    try {
        QCoro::Task<QList<EPGItem>> request = source(channel);
        // A thrown error leaves no items, which counts the same as no guide source.
        items = co_await request;
    } catch (...) {
    }
    // The result is dropped if the controller is gone, a newer load or refresh has started, or the
    // selection has moved to another channel.
    if (!self || self->m_epgGeneration != generation || self->m_selectedChannelId != channel.id)
        co_return;
    StorageService &storage = *self->m_services.storage;
    self->m_guideUnavailable = !items;
    // Programmes outside the storage's retention are dropped before the list is sorted by start.
    self->m_epgItems = items ? LiveTVProgrammes::sortedByStart(storage.filterEPGByRetention(*items))
                             : QList<EPGItem>();
    self->m_isLoadingEPG = false;
    // Only a successful load marks the guide as refreshed.
    if (items)
        storage.markEPGRefreshed();
    self->publish();
}

void LiveTVScreenController::playlistRefresh()
{
    Action action(*this);
    // Both selections are cleared, so the reloaded list picks its first channel afresh, and the
    // generation bump drops any load still running.
    setCategory(std::nullopt);
    setChannelId(std::nullopt);
    m_epgItems.clear();
    m_guideUnavailable = false;
    ++m_epgGeneration;
    m_viewModel->refresh();
}

void LiveTVScreenController::updateCategoryRows()
{
    // The all-channels count is asked for with no category.
    m_categoryRows.update(m_viewModel->categories(), m_viewModel->channelCount(std::nullopt),
        m_viewModel->countByCategory(), m_selectedCategory);
}
