/*
 * Declares the series feed that implements the library feed interface over a view model it owns.
 * It is also a QObject so that it can connect to that view model's signals.
 */
#pragma once

#include "SeriesLibraryFeed.h"

#include <QObject>

#include <memory>

// A forward declaration is enough because the view model is held through unique_ptr. The
// destructor is declared here and defaulted in the source file, where the type is complete.
class SeriesLibraryViewModel;

// The series library's feed over a series view model of its own (paged
// index, no initial category, over the program's shared services).
class SeriesViewModelFeed final : public QObject, public SeriesLibraryFeed
{
    Q_OBJECT

public:
    explicit SeriesViewModelFeed(QObject *parent = nullptr);
    ~SeriesViewModelFeed() override;

    bool isLoading() const override;
    std::optional<QString> errorMessage() const override;
    QString loadingStatus() const override;
    bool isLoadingNextPage() const override;
    const QList<Series> &visibleSeries() const override;
    QAbstractItemModel *visibleModel() override;
    qint64 totalSeriesCount() const override;
    QList<Category> categories() const override;
    qint64 seriesCount(const std::optional<QString> &categoryId) const override;
    void loadSeries() override;
    void applyQuery(
        const std::optional<QString> &categoryId, const QString &searchText, SeriesQuerySort sort) override;
    void loadMoreIfNeeded(const Series &series) override;
    bool isFavorite(const Series &series) override;
    void addFavorite(const Series &series) override;
    void removeFavorite(const Series &series) override;

private:
    void announce();

    // The feed is the sole owner; callers reach the list only through the accessors.
    std::unique_ptr<SeriesLibraryViewModel> m_viewModel;
};
