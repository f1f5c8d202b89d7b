/*
 * Drives the film page: it holds the provider record, fetches TMDB details and merges both into a
 * MovieDetailDisplay that the page's properties read. appear refreshes the favourite status,
 * starts the TMDB load and reads saved progress. runLoad may ask the provider first, then TMDB;
 * after each await, a generation counter and a guarded pointer drop results for a changed film, a
 * newer load or a destroyed controller. Watching passes through a resume prompt when progress
 * exists and ends in startPlayback.
 */
#include "MovieDetailController.h"

#include "MovieDetailSources.h"
#include "SharedMovieDetailSources.h"

#include "app/screens/details/CardRules.h"
#include "app/screens/player/PlayerFormat.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/LocalizedKey.h"
#include "shared/viewmodels/LibraryViewModelBase.h"
#include "shared/services/CountText.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

MovieDetailController::Scheduler timerScheduler()
{
    // Timers run in the application object's context, so the work still runs after the controller
    // is gone; startPlayback relies on this and captures no this.
    return [](int milliseconds, std::function<void()> work) {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(work));
    };
}

} // namespace

MovieDetailController::MovieDetailController(StorageService &storage, Preferences &preferences,
    LocalizationManager &localization, MovieDetailSources &sources, Scheduler scheduler, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_preferences(preferences)
    , m_localization(localization)
    , m_sources(sources)
    , m_scheduler(std::move(scheduler))
{
    m_language = m_localization.currentLanguage();
    // The display and resume texts are rebuilt in the new language, and the localized favourites
    // notice is announced again only while it shows. m_language remembers the language of the last
    // TMDB texts, so a signal without a real change fetches nothing.
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, [this] {
        refreshDisplay();
        emit resumeChanged();
        if (m_favoritesFull)
            emit isFavoriteChanged();
        // TMDB's texts came in the old language: a page on screen asks again.
        const AppLanguage language = m_localization.currentLanguage();
        if (language != m_language && m_appeared)
            loadTMDBDetails();
        m_language = language;
    });
}

MovieDetailController::MovieDetailController(QObject *parent)
    : MovieDetailController(StorageService::shared(), Preferences::shared(), LocalizationManager::shared(),
        SharedMovieDetailSources::instance(), timerScheduler(), parent)
{ }

MovieDetailController::~MovieDetailController() = default;

QString MovieDetailController::startPositionKey(qint64 streamId)
{
    // For stream id 42 the key is "movie_start_position_42"; startPlayback writes the start
    // position under it.
    return u"movie_start_position_"_s + QString::number(streamId);
}

void MovieDetailController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void MovieDetailController::setMovie(const Movie &movie)
{
    m_movie = movie;
    // TMDB details of the old film must not mix into the new one's display.
    m_tmdbMovie.reset();
    ++m_loadGeneration; // a load for the previous film publishes nothing
    refreshDisplay();
}

void MovieDetailController::setMovieValue(const QVariant &value)
{
    if (value.canConvert<Movie>())
        setMovie(value.value<Movie>());
}

// ---- appearance and the TMDB load ----

void MovieDetailController::appear()
{
    m_appeared = true;
    // Favourite status is read again from storage on each appearance and signalled only when it
    // differs.
    const bool favorite = m_storage.isFavoriteMovie(m_movie);
    if (favorite != m_isFavorite) {
        m_isFavorite = favorite;
        emit isFavoriteChanged();
    }
    loadTMDBDetails();
    if (const std::optional<std::pair<double, double>> progress = m_storage.movieProgress(m_movie)) {
        m_savedPosition = progress->first;
        m_savedDuration = progress->second;
        emit resumeChanged();
    }
}

void MovieDetailController::loadTMDBDetails()
{
    m_isLoadingTMDB = true;
    m_tmdbError.reset();
    emit loadStateChanged();
    // The task is not awaited: it runs up to its first suspension now and carries on by itself,
    // while runLoad guards against a destroyed controller.
    QCoro::Task<> load = runLoad(++m_loadGeneration);
    Q_UNUSED(load);
}

QCoro::Task<> MovieDetailController::runLoad(quint64 generation)
{
    // Everything the load needs is copied before the first co_await, since the controller may be
    // destroyed while it waits; self turns null then.
    QPointer<MovieDetailController> self(this);
    MovieDetailSources &sources = m_sources;
    const Movie movie = m_movie;
    const std::optional<Playlist> playlist = m_storage.currentPlaylist();
    const std::optional<qint64> storedId = m_storage.tmdbIdForMovie(movie.streamId);

    // An M3U list's ids are its own: no provider has information on them.
    std::optional<Movie> info;
    // The provider is asked only when no TMDB id is stored for this stream and the playlist is
    // Xtream Codes.
    if (!storedId && playlist && playlist->playlistType == PlaylistType::xtreamCodes) {
        QCoro::Task<std::optional<Movie>> request = sources.providerInfo(*playlist, movie.streamId);
        info = co_await request;
        if (!self || generation != m_loadGeneration)
            co_return;
    }

    // The provider's release date wins over the record's. The year is its first four characters:
    // "2019-05-03" gives "2019", and a shorter text gives no year.
    const std::optional<QString> &dateSource
        = info && info->releaseDate ? info->releaseDate : movie.releaseDate;
    std::optional<QString> year;
    if (dateSource && dateSource->size() >= 4)
        year = dateSource->left(4);
    std::optional<qint64> lookupId = storedId;
    // Id order: the stored mapping, then the provider's TMDB id, then the record's own.
    if (!lookupId)
        lookupId = info && info->tmdbId ? info->tmdbId : movie.tmdbId;

    std::optional<TMDBMovieDetail> detail;
    std::exception_ptr failure;
    // A thrown lookup is kept and handled after the await, so the generation check runs first and
    // a stale failure is dropped like a stale result.
    try {
        QCoro::Task<std::optional<TMDBMovieDetail>> request = sources.findDetail(movie.name, year, lookupId);
        detail = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_loadGeneration)
        co_return; // the page went, or a newer load took over

    // On failure the details already shown stay, and the error text is set beside them.
    if (failure) {
        m_tmdbError = LibraryViewModelBase::describe(failure, ErrorText::Context::tmdb);
    } else {
        // The found id is stored for this stream so later loads skip the provider request; an
        // empty result still replaces earlier details.
        if (!storedId && detail)
            m_storage.setTmdbIdForMovie(detail->id, movie.streamId);
        m_tmdbMovie = std::move(detail);
        refreshDisplay();
    }
    m_isLoadingTMDB = false;
    emit loadStateChanged();
}

void MovieDetailController::refreshDisplay()
{
    MovieDetailDisplay::ImageAddresses images;
    MovieDetailSources *sources = &m_sources;
    images.poster = [sources](const std::optional<QString> &path) { return sources->posterURL(path); };
    images.backdrop = [sources](const std::optional<QString> &path) { return sources->backdropURL(path); };
    images.profile = [sources](const std::optional<QString> &path) { return sources->profileURL(path); };
    m_display = MovieDetailDisplay::make(m_movie, m_tmdbMovie, images, m_localization.currentLanguage());
    emit detailsChanged();
}

QVariantList MovieDetailController::cast() const
{
    QVariantList list;
    for (const MovieDetailDisplay::CastMember &member : m_display.cast) {
        list.append(QVariantMap { { u"id"_s, member.id }, { u"name"_s, member.name },
            { u"character"_s, member.character }, { u"profileURL"_s, member.profileURL } });
    }
    return list;
}

QVariantList MovieDetailController::infoTiles() const
{
    QVariantList list;
    for (const MovieDetailDisplay::InfoTile &tile : m_display.infoTiles)
        list.append(QVariantMap { { u"label"_s, tile.label }, { u"value"_s, tile.value } });
    return list;
}

// ---- watching ----

QString MovieDetailController::resumeMessage() const
{
    // A missing position, or a duration that is not positive (NaN included), gives no message;
    // this also keeps the division below from dividing by zero.
    if (!m_savedPosition || !m_savedDuration || !(*m_savedDuration > 0))
        return {};
    // Truncated, not rounded: 1800 of 5400 seconds gives 33.33, shown as 33 percent.
    const double percent = std::trunc(*m_savedPosition / *m_savedDuration * 100);
    return m_localization.string(LocalizedKey::youWatched) + u' ' + PlayerFormat::formatTime(*m_savedPosition)
        + u" ("_s + CountText::percent(qint64(percent), m_localization.currentLanguage()) + u"). "_s
        + m_localization.string(LocalizedKey::continueFromWhere);
}

void MovieDetailController::setResumePrompt(bool shown)
{
    if (shown == m_showResumePrompt)
        return;
    m_showResumePrompt = shown;
    emit resumeChanged();
}

void MovieDetailController::handleWatchNow()
{
    // When CardRules makes a progress fraction from the saved values, the user is asked first
    // whether to continue; otherwise playback starts with -1 as the stored start position.
    if (CardRules::progressFraction(m_savedPosition, m_savedDuration)) {
        setResumePrompt(true);
        return;
    }
    startPlayback(-1);
}

void MovieDetailController::continueWatching()
{
    setResumePrompt(false);
    startPlayback(m_savedPosition.value_or(0));
}

void MovieDetailController::startFromBeginning()
{
    setResumePrompt(false);
    m_storage.removeMoviePosition(m_movie);
    startPlayback(0);
}

void MovieDetailController::cancelResume()
{
    setResumePrompt(false);
}

void MovieDetailController::startPlayback(double position)
{
    // The page goes at once; what follows must not need it.
    QPointer<NavigationManager> navigation = m_navigation;
    Preferences *preferences = &m_preferences;
    const Movie movie = m_movie;
    if (navigation)
        navigation->setPresentedMovie(std::nullopt);
    // After playerDelayMs, the start position is stored under startPositionKey just before the
    // player is asked for the film, so the value is there when playback begins. Navigation may be
    // gone by then, hence the check.
    m_scheduler(playerDelayMs, [navigation, preferences, movie, position] {
        preferences->setNumber(startPositionKey(movie.streamId), position);
        if (navigation)
            navigation->setPlayingMovie(movie);
    });
}

// ---- other actions ----

void MovieDetailController::toggleFavorite()
{
    if (m_isFavorite) {
        m_storage.removeFavoriteMovie(m_movie);
        m_isFavorite = false;
        m_favoritesFull = false;
    } else {
        // addFavoriteMovie reports whether the film went in. A refusal leaves it out and raises
        // the favourites-full notice, while removing a favourite clears any notice.
        m_isFavorite = m_storage.addFavoriteMovie(m_movie);
        m_favoritesFull = !m_isFavorite;
    }
    emit isFavoriteChanged();
}

void MovieDetailController::dismissFavoriteNotice()
{
    if (!m_favoritesFull)
        return;
    m_favoritesFull = false;
    emit isFavoriteChanged();
}

QString MovieDetailController::favoriteNotice() const
{
    return m_favoritesFull ? m_localization.string(LocalizedKey::favoritesFull) : QString();
}

void MovieDetailController::openTrailer()
{
    if (m_display.trailerKey.isEmpty())
        return;
    // trailerURL may give no address for the key, and then nothing opens.
    if (const std::optional<QUrl> url = MovieDetailDisplay::trailerURL(m_display.trailerKey))
        m_sources.openInBrowser(*url);
}

void MovieDetailController::openCastMember(int index)
{
    if (!m_navigation || index < 0 || index >= m_display.cast.size())
        return;
    const MovieDetailDisplay::CastMember &member = m_display.cast.at(index);
    m_navigation->presentPerson(member.id, member.name, member.profilePath);
}

void MovieDetailController::selectNavigationItem(const QString &item)
{
    if (!m_navigation)
        return;
    // The film page is closed first, so the chosen section shows without it on top.
    m_navigation->setPresentedMovie(std::nullopt);
    m_navigation->setSelectedItemRaw(item);
}

void MovieDetailController::back()
{
    if (m_navigation)
        m_navigation->dismissMovie();
}
