#include "SeriesHistoryController.h"

#include "HistoryIndexLookup.h"

#include "shared/persistence/StorageService.h"

SeriesHistoryController::SeriesHistoryController(QObject *parent)
    : SeriesHistoryController(
        Dependencies { LibraryContext::shared(), [] { return QDateTime::currentDateTimeUtc(); } }, parent)
{ }

SeriesHistoryController::SeriesHistoryController(Dependencies dependencies, QObject *parent)
    : KindHistoryController(WatchHistoryItem::ItemType::series, std::move(dependencies), parent)
    , m_viewModel(std::make_unique<SeriesLibraryViewModel>(context(), true, std::nullopt))
{
    followLibrary(m_viewModel.get());
}

SeriesHistoryController::~SeriesHistoryController() = default;

void SeriesHistoryController::loadLibrary()
{
    m_viewModel->loadSeries();
}

bool SeriesHistoryController::startLookup(quint64 generation)
{
    QList<qint64> ids;
    for (const WatchHistoryItem &entry : listed()) {
        if (const std::optional<qint64> id = HistoryIndexLookup::streamId(entry.itemId))
            ids.append(*id);
    }
    const std::optional<QString> file = ids.isEmpty() ? std::nullopt : storage().seriesIndexURL();
    if (!file) {
        m_indexed.clear();
        return false;
    }
    QCoro::Task<> lookup = lookUp(generation, *file, std::move(ids));
    Q_UNUSED(lookup);
    return true;
}

QCoro::Task<> SeriesHistoryController::lookUp(quint64 generation, QString file, QList<qint64> ids)
{
    QPointer<QObject> self(this);
    QCoro::Task<QHash<qint64, Series>> read = runner().run(BackgroundRunner::Priority::userInitiated,
        [file, ids] { return HistoryIndexLookup::seriesByStreamId(file, ids); });
    QHash<qint64, Series> found = co_await read;
    // Only the newest lookup is applied, and none once the screen is gone.
    if (!self || !isCurrentLookup(generation))
        co_return;
    m_indexed = std::move(found);
    lookupApplied();
}

std::optional<Series> SeriesHistoryController::resolve(const WatchHistoryItem &entry) const
{
    const std::optional<qint64> id = HistoryIndexLookup::streamId(entry.itemId);
    if (!id)
        return std::nullopt;
    if (const auto it = m_indexed.constFind(*id); it != m_indexed.constEnd())
        return *it;
    // The whole list in list mode, the pages read so far in paged mode.
    return HistoryIndexLookup::firstWithStreamId<Series>(
        *id, { &m_viewModel->series(), &m_viewModel->visibleItems() });
}

bool SeriesHistoryController::openEntry(const WatchHistoryItem &entry, NavigationManager &navigation)
{
    const std::optional<Series> record = resolve(entry);
    if (record)
        navigation.setPresentedSeries(*record);
    return record.has_value();
}
