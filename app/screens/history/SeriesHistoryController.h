#pragma once

#include "IndexedHistoryController.h"

#include "shared/model/Series.h"
#include "shared/viewmodels/SeriesLibraryViewModel.h"

// What the series history screen reads, loads and opens.
struct SeriesHistoryKind
{
    using Record = Series;
    using ViewModel = SeriesLibraryViewModel;
    static constexpr WatchHistoryItem::ItemType itemType = WatchHistoryItem::ItemType::series;
    static constexpr NavigationItem libraryItem = NavigationItem::series;

    static void load(ViewModel &viewModel) { viewModel.loadSeries(); }
    static const QList<Series> &loaded(const ViewModel &viewModel) { return viewModel.series(); }
    static std::optional<QString> indexFile(StorageService &storage) { return storage.seriesIndexURL(); }
    static QHash<qint64, Series> lookUp(const QString &file, const QList<qint64> &ids)
    {
        return HistoryIndexLookup::seriesByStreamId(file, ids);
    }
    static void present(NavigationManager &navigation, const Series &series) { navigation.setPresentedSeries(series); }
};

// The series history screen: the series entries, opened through the series index
// or, failing that, the series that its library view model has loaded.
class SeriesHistoryController : public IndexedHistoryController<SeriesHistoryKind>
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the shared store, provider, thread pool and analytics.
    explicit SeriesHistoryController(QObject *parent = nullptr);
    SeriesHistoryController(Dependencies dependencies, QObject *parent = nullptr);
    ~SeriesHistoryController() override;
};
