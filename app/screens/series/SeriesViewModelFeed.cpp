/*
 * Adapts a series library view model that the feed owns to the library feed interface. Each query,
 * paging and count call is handed straight to the view model, and favourites go to the shared
 * store. Every change signal of the view model, and the count change of its visible list, leads to
 * the single onChange callback, so the screen learns that something changed and rereads whatever
 * it needs.
 */
#include "SeriesViewModelFeed.h"

#include "shared/persistence/StorageService.h"
#include "shared/viewmodels/SeriesLibraryViewModel.h"

SeriesViewModelFeed::SeriesViewModelFeed(QObject *parent)
    : QObject(parent)
    , m_viewModel(std::make_unique<SeriesLibraryViewModel>(true, std::nullopt))
{
    SeriesLibraryViewModel *model = m_viewModel.get();
    // All these signals share one slot, so the listener is not told which value changed.
    for (auto signal : { &LibraryViewModelBase::isLoadingChanged, &LibraryViewModelBase::errorMessageChanged,
             &LibraryViewModelBase::loadingStatusChanged, &LibraryViewModelBase::isLoadingNextPageChanged,
             &LibraryViewModelBase::categoriesChanged, &LibraryViewModelBase::totalCountChanged,
             &LibraryViewModelBase::countByCategoryChanged })
        connect(model, signal, this, &SeriesViewModelFeed::announce);
    // The count change belongs to the list model rather than the view model, so it needs its own
    // connection.
    connect(model->visibleModel(), &LibraryListModel::countChanged, this, &SeriesViewModelFeed::announce);
}

SeriesViewModelFeed::~SeriesViewModelFeed() = default;

void SeriesViewModelFeed::announce()
{
    // onChange may be left unset; announcing then does nothing.
    if (onChange)
        onChange();
}

bool SeriesViewModelFeed::isLoading() const
{
    return m_viewModel->isLoading();
}

std::optional<QString> SeriesViewModelFeed::errorMessage() const
{
    return m_viewModel->errorMessage();
}

QString SeriesViewModelFeed::loadingStatus() const
{
    return m_viewModel->loadingStatus();
}

bool SeriesViewModelFeed::isLoadingNextPage() const
{
    return m_viewModel->isLoadingNextPage();
}

const QList<Series> &SeriesViewModelFeed::visibleSeries() const
{
    // This returns a reference into the view model, and it is valid only while the feed lives.
    return m_viewModel->visibleItems();
}

QAbstractItemModel *SeriesViewModelFeed::visibleModel()
{
    return m_viewModel->visibleModel();
}

qint64 SeriesViewModelFeed::totalSeriesCount() const
{
    return m_viewModel->totalCount();
}

QList<Category> SeriesViewModelFeed::categories() const
{
    return m_viewModel->categories();
}

qint64 SeriesViewModelFeed::seriesCount(const std::optional<QString> &categoryId) const
{
    return m_viewModel->seriesCount(categoryId);
}

void SeriesViewModelFeed::loadSeries()
{
    m_viewModel->loadSeries();
}

void SeriesViewModelFeed::applyQuery(
    const std::optional<QString> &categoryId, const QString &searchText, SeriesQuerySort sort)
{
    m_viewModel->applyQuery(categoryId, searchText, sort);
}

void SeriesViewModelFeed::loadMoreIfNeeded(const Series &series)
{
    // Only the series' id is passed on; the view model decides from it whether to fetch another
    // page.
    m_viewModel->loadMoreIfNeeded(std::optional<QString>(series.id));
}

bool SeriesViewModelFeed::isFavorite(const Series &series)
{
    // Favourites bypass the view model and go to the shared store, so changing one does not call
    // announce.
    return StorageService::shared().isFavoriteSeries(series);
}

void SeriesViewModelFeed::addFavorite(const Series &series)
{
    StorageService::shared().addFavoriteSeries(series);
}

void SeriesViewModelFeed::removeFavorite(const Series &series)
{
    StorageService::shared().removeFavoriteSeries(series);
}
