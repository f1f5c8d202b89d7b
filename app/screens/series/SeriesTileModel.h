#pragma once

#include "shared/model/Series.h"
#include "shared/services/AppLanguage.h"

#include <QIdentityProxyModel>

#include <functional>

// The library's listed series as the hero, tiles and rows show them: one
// row per row of the catalogue's model (pages append without rebuilding
// what is shown), with ready texts in the interface language.
//
// Roles: seriesId, streamId, name, poster (address or empty), hero
// (backdrop address or the poster), rating ("7.0" or empty), year,
// seasonCount ("2 seasons" or empty), genre, plot, hasPlot, metaLine,
// badge ("2 SEASONS" / "SERIES"), detail (the list row's right-hand text).
class SeriesTileModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    enum Role {
        SeriesIdRole = Qt::UserRole + 100,
        StreamIdRole,
        NameRole,
        PosterRole,
        HeroRole,
        RatingRole,
        YearRole,
        SeasonCountRole,
        GenreRole,
        PlotRole,
        HasPlotRole,
        MetaLineRole,
        BadgeRole,
        DetailRole,
    };

    // `records` gives the series behind the source model's rows.
    using Records = std::function<const QList<Series> &()>;

    SeriesTileModel(QAbstractItemModel *source, Records records, QObject *parent = nullptr);

    void setLanguage(AppLanguage language);
    // The series at `row`, or none outside the list.
    std::optional<Series> seriesAt(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    Records m_records;
    AppLanguage m_language = AppLanguage::turkish;
};
