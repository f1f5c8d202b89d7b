/*
 * Gives views favourite state and watch progress for records passed as QVariants, forwarding adds
 * and removals to the storage service and following its version counter. The storage's
 * favoritesFull signal only raises a flag. change() clears that flag, runs a heart's toggle, and
 * makes that heart the notice heart if the flag was raised meanwhile.
 */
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
    // The flag is read only inside change(). A refusal outside any change raises it, but the next
    // change clears it when it begins.
    connect(&m_storage, &StorageService::favoritesFull, this, [this] { m_refused = true; });
}

QVariant FavoriteMarks::change(QObject *heart, const std::function<QVariant()> &toggle)
{
    m_refused = false;
    const QVariant shown = toggle();
    // A change without a refusal also clears any other heart's notice.
    setNoticeHeart(m_refused ? heart : nullptr);
    m_refused = false;
    return shown;
}

QJSValue FavoriteMarks::change(QObject *heart, QJSValue toggle)
{
    // A toggle that cannot be called returns undefined and leaves the notice as it was.
    if (!toggle.isCallable())
        return QJSValue();
    QJSValue shown;
    // Runs the script function through the native overload; its result is kept here because the
    // overload's QVariant carries nothing.
    change(heart, [&] {
        shown = toggle.call();
        return QVariant();
    });
    return shown;
}

void FavoriteMarks::dismissNotice(QObject *heart)
{
    // A null heart, or one that no longer holds the notice, is ignored, so a stale dismissal
    // cannot clear a newer heart's notice.
    if (heart && heart == m_noticeHeart)
        setNoticeHeart(nullptr);
}

void FavoriteMarks::setNoticeHeart(QObject *heart)
{
    if (heart == m_noticeHeart)
        return;
    m_noticeHeart = heart;
    emit noticeHeartChanged();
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
    // A value that is not a film leaves the shown flag as it was passed in.
    if (!value.canConvert<Movie>())
        return isFavorite;
    const Movie movie = value.value<Movie>();
    if (isFavorite) {
        m_storage.removeFavoriteMovie(movie);
        return false;
    }
    // The add's own result becomes the shown flag, which is false when the store refused.
    return m_storage.addFavoriteMovie(movie);
}

bool FavoriteMarks::toggleChannel(const QVariant &value, bool isFavorite)
{
    if (!value.canConvert<Channel>())
        return isFavorite;
    const Channel channel = value.value<Channel>();
    if (isFavorite) {
        m_storage.removeFavoriteChannel(channel);
        return false;
    }
    return m_storage.addFavoriteChannel(channel);
}

double FavoriteMarks::movieProgress(const QVariant &value) const
{
    if (!value.canConvert<Movie>())
        return -1;
    const Movie movie = value.value<Movie>();
    return CardRules::progressFraction(m_storage.moviePosition(movie), m_storage.movieDuration(movie))
        .value_or(-1);
}
