/*
 * A QIdentityProxyModel that keeps the source model's rows and row signals but answers data from
 * the record list returned by the `m_records` callback. It builds the tile texts from Series
 * fields and the current language. The source gives the row structure and the records give the
 * contents, so both must line up row for row; rows past the record list answer nothing.
 */
#include "SeriesTileModel.h"

#include "SeriesArtwork.h"
#include "SeriesTileText.h"

#include "shared/services/TitleSummary.h"

// The records callback is stored before the source is attached, so any data request that follows
// already finds it.
SeriesTileModel::SeriesTileModel(QAbstractItemModel *source, Records records, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_records(std::move(records))
{
    setSourceModel(source);
}

void SeriesTileModel::setLanguage(AppLanguage language)
{
    // The same language again emits nothing.
    if (m_language == language)
        return;
    m_language = language;
    // Only the roles whose text depends on the language are announced. The guard avoids building
    // index(-1) for an empty model.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0),
            { YearRole, SeasonCountRole, MetaLineRole, BadgeRole, DetailRole });
}

// Out-of-range rows, negative ones included, give none instead of a record.
std::optional<Series> SeriesTileModel::seriesAt(int row) const
{
    const QList<Series> &records = m_records();
    if (row < 0 || row >= records.size())
        return std::nullopt;
    return records.at(row);
}

QVariant SeriesTileModel::data(const QModelIndex &index, int role) const
{
    // Calls the callback on every request, so answers follow the current record list.
    const QList<Series> &records = m_records();
    // Columns are not checked, so any column of a row gives that row's values.
    if (!index.isValid() || index.row() >= records.size())
        return {};
    const Series &series = records.at(index.row());
    switch (role) {
    case SeriesIdRole:
        return series.id;
    case StreamIdRole:
        return series.streamId;
    case NameRole:
        return series.name;
    case PosterRole:
        return SeriesArtwork::poster(series);
    case HeroRole:
        return SeriesArtwork::hero(series);
    case RatingRole:
        return SeriesTileText::rating(series);
    case YearRole:
        return TitleSummary::releaseYear(series).value_or(QString());
    case SeasonCountRole:
        return TitleSummary::seasonCountText(series, m_language).value_or(QString());
    case GenreRole:
        return series.genre.value_or(QString());
    case PlotRole:
        return series.plot.value_or(QString());
    case HasPlotRole:
        // False both for an absent plot and for an empty one.
        return series.plot && !series.plot->isEmpty();
    case MetaLineRole:
        return TitleSummary::metaLine(series, m_language);
    case BadgeRole:
        return TitleSummary::seasonBadgeText(series, m_language);
    case DetailRole:
        return SeriesTileText::rowDetail(series, m_language);
    // Roles not listed here, Qt's display role included, give an invalid value.
    default:
        return {};
    }
}

QHash<int, QByteArray> SeriesTileModel::roleNames() const
{
    // These names are the keys that QML delegates read, and `featured` in the controller reads
    // them too.
    return {
        { SeriesIdRole, "seriesId" },
        { StreamIdRole, "streamId" },
        { NameRole, "name" },
        { PosterRole, "poster" },
        { HeroRole, "hero" },
        { RatingRole, "rating" },
        { YearRole, "year" },
        { SeasonCountRole, "seasonCount" },
        { GenreRole, "genre" },
        { PlotRole, "plot" },
        { HasPlotRole, "hasPlot" },
        { MetaLineRole, "metaLine" },
        { BadgeRole, "badge" },
        { DetailRole, "detail" },
    };
}
