#include "FavoriteMarks.h"

#include "CardRules.h"

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/persistence/StorageService.h"

FavoriteMarks::FavoriteMarks(QObject *parent)
    : FavoriteMarks(StorageService::shared(), parent)
{ }

FavoriteMarks::FavoriteMarks(StorageService &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{
    connect(
        &m_storage, &StorageService::favoritesVersionChanged, this, &FavoriteMarks::favoritesVersionChanged);
}

int FavoriteMarks::favoritesVersion() const
{
    return m_storage.favoritesVersion();
}

bool FavoriteMarks::isFavoriteMovie(const QVariant &movie) const
{
    return movie.canConvert<Movie>() && m_storage.isFavoriteMovie(movie.value<Movie>());
}

bool FavoriteMarks::isFavoriteChannel(const QVariant &channel) const
{
    return channel.canConvert<Channel>() && m_storage.isFavoriteChannel(channel.value<Channel>());
}

bool FavoriteMarks::toggleMovie(const QVariant &value, bool isFavorite)
{
    if (!value.canConvert<Movie>())
        return isFavorite;
    const Movie movie = value.value<Movie>();
    if (isFavorite) {
        m_storage.removeFavoriteMovie(movie);
        setFull(false);
        return false;
    }
    const bool added = m_storage.addFavoriteMovie(movie);
    setFull(!added);
    return added;
}

bool FavoriteMarks::toggleChannel(const QVariant &value, bool isFavorite)
{
    if (!value.canConvert<Channel>())
        return isFavorite;
    const Channel channel = value.value<Channel>();
    if (isFavorite) {
        m_storage.removeFavoriteChannel(channel);
        setFull(false);
        return false;
    }
    const bool added = m_storage.addFavoriteChannel(channel);
    setFull(!added);
    return added;
}

void FavoriteMarks::setFull(bool full)
{
    if (full == m_full)
        return;
    m_full = full;
    emit favoritesFullChanged();
}

double FavoriteMarks::movieProgress(const QVariant &value) const
{
    if (!value.canConvert<Movie>())
        return -1;
    const Movie movie = value.value<Movie>();
    return CardRules::progressFraction(m_storage.moviePosition(movie), m_storage.movieDuration(movie))
        .value_or(-1);
}
