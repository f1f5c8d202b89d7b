#pragma once

#include "MovieDetailDisplay.h"

#include "app/shell/NavigationManager.h"
#include "shared/services/AppLanguage.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

class LocalizationManager;
class MovieDetailSources;
class Preferences;
class StorageService;

// The film page: the provider's record enriched with TMDB details, loaded
// each time the page comes on screen (`appear()`), and what the page does:
// watch (with the resume prompt), trailer, favourite, cast, leaving.
//
// The TMDB load: the TMDB id stored for the film in the active playlist,
// else the provider's information (Xtream Codes playlists only) for year
// and id, then the details; a new match is stored. Only the newest load
// publishes, and none after the page went. A switch of the interface
// language loads again, in the new language, once the page has appeared.
//
// Starting playback closes the page at once and, 0.1 s later, writes the
// start position under "movie_start_position_<stream id>" (−1 without the
// prompt, 0 to start over, the saved position to continue) and opens the
// player with the film.
class MovieDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(QVariant movie READ movieValue WRITE setMovieValue NOTIFY detailsChanged)
    Q_PROPERTY(qint64 streamId READ streamId NOTIFY detailsChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailsChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY detailsChanged)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY detailsChanged)
    Q_PROPERTY(QString year READ year NOTIFY detailsChanged)
    Q_PROPERTY(QString runtime READ runtime NOTIFY detailsChanged)
    Q_PROPERTY(QString director READ director NOTIFY detailsChanged)
    Q_PROPERTY(QString releaseDate READ releaseDate NOTIFY detailsChanged)
    Q_PROPERTY(QStringList genreChips READ genreChips NOTIFY detailsChanged)
    Q_PROPERTY(QString posterURL READ posterURL NOTIFY detailsChanged)
    Q_PROPERTY(QString backdropURL READ backdropURL NOTIFY detailsChanged)
    Q_PROPERTY(QString tagline READ tagline NOTIFY detailsChanged)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY detailsChanged)
    // Maps of id, name, character, profileURL.
    Q_PROPERTY(QVariantList cast READ cast NOTIFY detailsChanged)
    // Maps of label and value, in the order the details grid shows them.
    Q_PROPERTY(QVariantList infoTiles READ infoTiles NOTIFY detailsChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    // Why the heart stayed empty: the favourites are full (empty otherwise).
    Q_PROPERTY(QString favoriteNotice READ favoriteNotice NOTIFY isFavoriteChanged)
    Q_PROPERTY(bool isLoadingTMDB READ isLoadingTMDB NOTIFY loadStateChanged)
    Q_PROPERTY(QString tmdbError READ tmdbError NOTIFY loadStateChanged)
    Q_PROPERTY(bool showResumePrompt READ showResumePrompt NOTIFY resumeChanged)
    Q_PROPERTY(QString resumeMessage READ resumeMessage NOTIFY resumeChanged)

public:
    // Runs `work` after `milliseconds` on the main thread.
    using Scheduler = std::function<void(int milliseconds, std::function<void()> work)>;

    static constexpr int playerDelayMs = 100;

    MovieDetailController(StorageService &storage, Preferences &preferences,
        LocalizationManager &localization, MovieDetailSources &sources, Scheduler scheduler,
        QObject *parent = nullptr);
    // Over the shared store, preferences, localisation, clients and a timer.
    explicit MovieDetailController(QObject *parent = nullptr);
    ~MovieDetailController() override;

    static QString startPositionKey(qint64 streamId);

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    const Movie &movie() const { return m_movie; }
    void setMovie(const Movie &movie);
    QVariant movieValue() const { return QVariant::fromValue(m_movie); }
    void setMovieValue(const QVariant &value);

    const MovieDetailDisplay &display() const { return m_display; }
    const std::optional<TMDBMovieDetail> &tmdbMovie() const { return m_tmdbMovie; }
    qint64 streamId() const { return m_movie.streamId; }
    QString title() const { return m_display.title; }
    QString overview() const { return m_display.overview; }
    QString ratingText() const { return m_display.ratingText; }
    QString year() const { return m_display.year; }
    QString runtime() const { return m_display.runtime; }
    QString director() const { return m_display.director; }
    QString releaseDate() const { return m_display.releaseDate; }
    QStringList genreChips() const { return m_display.genres.mid(0, 5); }
    QString posterURL() const { return m_display.posterURL; }
    QString backdropURL() const { return m_display.backdropURL; }
    QString tagline() const { return m_display.tagline; }
    bool hasTrailer() const { return !m_display.trailerKey.isEmpty(); }
    QVariantList cast() const;
    QVariantList infoTiles() const;
    bool isFavorite() const { return m_isFavorite; }
    QString favoriteNotice() const;
    bool isLoadingTMDB() const { return m_isLoadingTMDB; }
    QString tmdbError() const { return m_tmdbError.value_or(QString()); }
    bool showResumePrompt() const { return m_showResumePrompt; }
    QString resumeMessage() const;
    const std::optional<double> &savedPosition() const { return m_savedPosition; }

    // Each time the page comes on screen: the favourite mark, a new TMDB
    // load, the saved watch progress.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void loadTMDBDetails();
    // "Watch Now": the resume prompt when the saved progress lies between
    // 1 % and 95 %, else playback from the player's own choice (−1).
    Q_INVOKABLE void handleWatchNow();
    Q_INVOKABLE void continueWatching();
    Q_INVOKABLE void startFromBeginning();
    Q_INVOKABLE void cancelResume();
    Q_INVOKABLE void startPlayback(double position);
    // A refused add leaves the heart empty and gives the favourite notice.
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void dismissFavoriteNotice();
    Q_INVOKABLE void openTrailer();
    Q_INVOKABLE void openCastMember(int index);
    // The bottom bar: closes the page and shows the section.
    Q_INVOKABLE void selectNavigationItem(const QString &item);
    Q_INVOKABLE void back();

signals:
    void navigationChanged();
    void detailsChanged();
    void isFavoriteChanged();
    void loadStateChanged();
    void resumeChanged();

private:
    QCoro::Task<> runLoad(quint64 generation);
    void refreshDisplay();
    void setResumePrompt(bool shown);

    StorageService &m_storage;
    Preferences &m_preferences;
    LocalizationManager &m_localization;
    MovieDetailSources &m_sources;
    Scheduler m_scheduler;
    QPointer<NavigationManager> m_navigation;

    Movie m_movie;
    MovieDetailDisplay m_display;
    std::optional<TMDBMovieDetail> m_tmdbMovie;
    bool m_isFavorite = false;
    bool m_favoritesFull = false;
    bool m_isLoadingTMDB = true;
    std::optional<QString> m_tmdbError;
    quint64 m_loadGeneration = 0;
    bool m_appeared = false;
    AppLanguage m_language = AppLanguage::english;
    bool m_showResumePrompt = false;
    std::optional<double> m_savedPosition;
    std::optional<double> m_savedDuration;
};
