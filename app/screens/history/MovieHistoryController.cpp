#include "MovieHistoryController.h"

#include "HistoryIndexLookup.h"

#include "shared/persistence/StorageService.h"

MovieHistoryController::MovieHistoryController(QObject *parent)
    : MovieHistoryController(
        Dependencies { LibraryContext::shared(), [] { return QDateTime::currentDateTimeUtc(); } }, parent)
{ }

MovieHistoryController::MovieHistoryController(Dependencies dependencies, QObject *parent)
    : KindHistoryController(WatchHistoryItem::ItemType::movie, std::move(dependencies), parent)
    , m_viewModel(std::make_unique<MovieLibraryViewModel>(context(), true, std::nullopt))
{
    followLibrary(m_viewModel.get());
}

MovieHistoryController::~MovieHistoryController() = default;

void MovieHistoryController::loadLibrary()
{
    m_viewModel->loadMovies();
}

bool MovieHistoryController::startLookup(quint64 generation)
{
    QList<qint64> ids;
    for (const WatchHistoryItem &entry : listed()) {
        if (const std::optional<qint64> id = HistoryIndexLookup::streamId(entry.itemId))
            ids.append(*id);
    }
    const std::optional<QString> file = ids.isEmpty() ? std::nullopt : storage().movieIndexURL();
    if (!file) {
        m_indexed.clear();
        return false;
    }
    QCoro::Task<> lookup = lookUp(generation, *file, std::move(ids));
    Q_UNUSED(lookup);
    return true;
}

QCoro::Task<> MovieHistoryController::lookUp(quint64 generation, QString file, QList<qint64> ids)
{
    QPointer<QObject> self(this);
    QCoro::Task<QHash<qint64, Movie>> read = runner().run(BackgroundRunner::Priority::userInitiated,
        [file, ids] { return HistoryIndexLookup::moviesByStreamId(file, ids); });
    QHash<qint64, Movie> found = co_await read;
    // Only the newest lookup is applied, and none once the screen is gone.
    if (!self || !isCurrentLookup(generation))
        co_return;
    m_indexed = std::move(found);
    lookupApplied();
}

std::optional<Movie> MovieHistoryController::resolve(const WatchHistoryItem &entry) const
{
    const std::optional<qint64> id = HistoryIndexLookup::streamId(entry.itemId);
    if (!id)
        return std::nullopt;
    if (const auto it = m_indexed.constFind(*id); it != m_indexed.constEnd())
        return *it;
    // The whole list in list mode, the pages read so far in paged mode.
    return HistoryIndexLookup::firstWithStreamId<Movie>(
        *id, { &m_viewModel->movies(), &m_viewModel->visibleItems() });
}

bool MovieHistoryController::openEntry(const WatchHistoryItem &entry, NavigationManager &navigation)
{
    const std::optional<Movie> record = resolve(entry);
    if (record)
        navigation.setPresentedMovie(*record);
    return record.has_value();
}
