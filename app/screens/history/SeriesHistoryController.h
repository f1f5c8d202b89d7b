#pragma once

#include "KindHistoryController.h"

#include "shared/model/Series.h"
#include "shared/viewmodels/SeriesLibraryViewModel.h"

#include <QHash>

#include <qcoro/qcorotask.h>

#include <memory>

// The series history screen: the series entries, opened through the series index
// or, failing that, the series that its library view model has loaded.
class SeriesHistoryController : public KindHistoryController
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the shared store, provider, thread pool and analytics.
    explicit SeriesHistoryController(QObject *parent = nullptr);
    SeriesHistoryController(Dependencies dependencies, QObject *parent = nullptr);
    ~SeriesHistoryController() override;

    SeriesLibraryViewModel *viewModel() const { return m_viewModel.get(); }
    // The records found by the newest applied lookup.
    const QHash<qint64, Series> &indexed() const { return m_indexed; }
    // The record behind an entry: the lookup's first, then the view model's.
    std::optional<Series> resolve(const WatchHistoryItem &entry) const;

protected:
    void loadLibrary() override;
    bool startLookup(quint64 generation) override;
    bool openEntry(const WatchHistoryItem &entry, NavigationManager &navigation) override;
    NavigationItem libraryItem() const override { return NavigationItem::series; }

private:
    QCoro::Task<> lookUp(quint64 generation, QString file, QList<qint64> ids);

    std::unique_ptr<SeriesLibraryViewModel> m_viewModel;
    QHash<qint64, Series> m_indexed;
};
