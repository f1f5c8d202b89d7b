/*
 * Exposes one series card's texts and favourite mark to QML. Each call first unwraps the QVariant,
 * and anything but an exact Series value is treated as no series. The default constructor binds to
 * the shared store, and the other constructor takes the store to use.
 */
#include "SeriesCardFacts.h"

#include "SeriesArtwork.h"
#include "SeriesTileText.h"

#include "shared/model/Series.h"
#include "shared/persistence/StorageService.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<Series> seriesOf(const QVariant &value)
{
    // Exact type match only: a QVariantMap holding series fields counts as no series here.
    if (value.metaType() != QMetaType::fromType<Series>())
        return std::nullopt;
    return value.value<Series>();
}

} // namespace

SeriesCardFacts::SeriesCardFacts(QObject *parent)
    : SeriesCardFacts(StorageService::shared(), parent)
{ }

SeriesCardFacts::SeriesCardFacts(StorageService &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{ }

QVariantMap SeriesCardFacts::facts(const QVariant &value) const
{
    const std::optional<Series> series = seriesOf(value);
    // Every key is still present, so the view can bind to each one without checking for it.
    if (!series)
        return { { u"name"_s, QString() }, { u"poster"_s, QString() }, { u"rating"_s, QString() },
            { u"year"_s, QString() } };
    // The year line: the first four characters, shown whole when shorter.
    const QString year = series->releaseDate.value_or(QString()).left(4);
    // An absent release date gives an empty year. "2019-04-02" gives "2019", and "19" stays "19".
    return { { u"name"_s, series->name }, { u"poster"_s, SeriesArtwork::poster(*series) },
        { u"rating"_s, SeriesTileText::rating(*series) }, { u"year"_s, year } };
}

bool SeriesCardFacts::isFavorite(const QVariant &value) const
{
    const std::optional<Series> series = seriesOf(value);
    return series && m_storage.isFavoriteSeries(*series);
}

bool SeriesCardFacts::toggleFavorite(const QVariant &value, bool isFavorite)
{
    const std::optional<Series> series = seriesOf(value);
    // Without a series the caller's mark comes back unchanged, so the card keeps showing what it
    // showed.
    if (!series)
        return isFavorite;
    if (isFavorite) {
        // The removal's outcome is not read; the card shows no mark afterwards.
        m_storage.removeFavoriteSeries(*series);
        return false;
    }
    // False when the full favourites refused it.
    return m_storage.addFavoriteSeries(*series);
}
