#pragma once

#include "KindHistoryController.h"

#include "shared/model/Movie.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"

#include <QHash>

#include <qcoro/qcorotask.h>

#include <memory>

// The film history screen: the film entries, opened through the film index
// or, failing that, the films that its library view model has loaded.
class MovieHistoryController : public KindHistoryController
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the shared store, provider, thread pool and analytics.
    explicit MovieHistoryController(QObject *parent = nullptr);
    MovieHistoryController(Dependencies dependencies, QObject *parent = nullptr);
    ~MovieHistoryController() override;

    MovieLibraryViewModel *viewModel() const { return m_viewModel.get(); }
    // The records found by the newest applied lookup.
    const QHash<qint64, Movie> &indexed() const { return m_indexed; }
    // The record behind an entry: the lookup's first, then the view model's.
    std::optional<Movie> resolve(const WatchHistoryItem &entry) const;

protected:
    void loadLibrary() override;
    bool startLookup(quint64 generation) override;
    bool openEntry(const WatchHistoryItem &entry, NavigationManager &navigation) override;
    NavigationItem libraryItem() const override { return NavigationItem::movies; }

private:
    QCoro::Task<> lookUp(quint64 generation, QString file, QList<qint64> ids);

    std::unique_ptr<MovieLibraryViewModel> m_viewModel;
    QHash<qint64, Movie> m_indexed;
};
