#pragma once

#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"
#include "shared/model/Movie.h"
#include "shared/model/Playlist.h"
#include "shared/model/Series.h"
#include "shared/persistence/AppSettings.h"
#include "shared/persistence/CacheMetadata.h"
#include "shared/persistence/IndexRebuilder.h"
#include "shared/persistence/KeychainService.h"
#include "shared/persistence/WatchHistoryItem.h"
#include "shared/persistence/WatchPosition.h"
#include "shared/services/AnalyticsEvent.h"
#include "shared/services/AppLanguage.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Keychain;
class Preferences;

// The application's state store: saved playlists and the active one
// (passwords in the keychain), the active playlist's catalogue cache files
// and their metadata, per-playlist favourites, watch history and resume
// positions, category sets, the settings record, the TMDB id map and the
// programme-guide stamp.
//
// Threads: every operation runs on its caller's thread; screens call from
// the main thread and view models from background tasks. The memory caches
// are guarded by one lock; read-change-write sequences on a stored list run
// under it too, so concurrent changes are not lost. Change signals are
// delivered on the thread the store lives in (the main thread for the shared
// store): at once when the change happens there, queued otherwise.
//
// Failures: nothing is thrown or reported to the caller. Writes that fail
// are logged on the console. A stored list that does not decode completely
// gives the elements that do decode, and before a save replaces such a value
// its bytes are kept under "<key>.undecodable".
//
// Favourites and history are held in memory once read. A large stored list
// takes seconds to decode, so screens have them read on the thread pool
// (loadPersonalDataInBackground) and show them once installed; every
// operation on them first waits for such a read, so no change made
// meanwhile is lost. A list holds at most favoritesLimit favourites of a
// kind and historyLimit history entries: a stored value over its bound is
// read up to it, kept whole under "<key>.overlimit" (never overwritten) and
// told once (overLimitNotice).
class StorageService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<Playlist> currentPlaylist READ currentPlaylist NOTIFY currentPlaylistChanged)
    Q_PROPERTY(int categoriesVersion READ categoriesVersion WRITE setCategoriesVersion NOTIFY
            categoriesVersionChanged)
    Q_PROPERTY(
        int favoritesVersion READ favoritesVersion WRITE setFavoritesVersion NOTIFY favoritesVersionChanged)
    Q_PROPERTY(int historyVersion READ historyVersion WRITE setHistoryVersion NOTIFY historyVersionChanged)

public:
    using AppSettings = ::AppSettings;
    using CacheMetadata = ::CacheMetadata;
    using WatchHistoryItem = ::WatchHistoryItem;
    using WatchPosition = ::WatchPosition;

    using Clock = std::function<QDateTime()>;
    // Receives the usage events the store raises ("favorite_added").
    using UsageEventSink = std::function<void(const AnalyticsEvent &)>;
    // The current interface language (for the cache-age text).
    using LanguageSource = std::function<AppLanguage()>;

    // Group key -> category ids in the order they were added.
    using CategorySets = QMap<QString, QStringList>;
    // Position key -> position.
    using WatchPositions = QMap<QString, WatchPosition>;
    // "movie:<id>@<scope key>" / "series:<id>@<scope key>" -> TMDB id.
    using TmdbMappings = QMap<QString, qint64>;

    struct LiveCatalogue
    {
        QList<Channel> channels;
        QList<Category> categories;
    };
    struct MovieCatalogue
    {
        QList<Movie> movies;
        QList<Category> categories;
    };
    struct SeriesCatalogue
    {
        QList<Series> series;
        QList<Category> categories;
    };
    struct CacheSummary
    {
        qint64 channels = 0;
        qint64 movies = 0;
        qint64 series = 0;
        std::optional<QDateTime> lastUpdate;
    };

    // The default cache lifetime in seconds. Cache validity and refresh
    // follow the automatic-refresh interval of the settings instead.
    static constexpr double defaultCacheExpiration = 21600;

    // The store of the running program (preferences, keychain and
    // application-support directory of the user; analytics facade;
    // localisation manager), made on first use and never released.
    static StorageService &shared();

    // A store over the given collaborators. `applicationSupportDirectory`
    // holds "zumlitv/Cache" (empty: no cache directory at all). An empty
    // clock means the system clock; without a sink events are dropped;
    // without a language source the age text follows the interface
    // language kept in `preferences`. Reads the stored active playlist at
    // once.
    StorageService(Preferences &preferences, Keychain &keychain, QString applicationSupportDirectory,
        Clock clock = {}, UsageEventSink usageEvents = {}, LanguageSource language = {},
        QObject *parent = nullptr);
    // Waits for the index rebuilds still running.
    ~StorageService() override;

    // What rebuilds the index databases after catalogue saves that ask for it.
    // With none installed, no index is rebuilt.
    void setIndexRebuilder(std::shared_ptr<IndexRebuilder> rebuilder);
    // Blocks until no index rebuild is queued or running (shutdown, tests).
    // False when `msecs` passed first.
    bool waitForIndexRebuilds(int msecs = -1);

    // ---- published state ----
    std::optional<Playlist> currentPlaylist() const;
    // Whether a playlist is active (without waiting for its password).
    bool hasCurrentPlaylist() const;
    int categoriesVersion() const { return m_categoriesVersion.load(); }
    int favoritesVersion() const { return m_favoritesVersion.load(); }
    int historyVersion() const { return m_historyVersion.load(); }
    void setCategoriesVersion(int value);
    void setFavoritesVersion(int value);
    void setHistoryVersion(int value);

    // ---- scope keys and directories ----
    // "m3u_<UUID>" for an M3U playlist; server address, "_" and username for
    // an Xtream Codes playlist: as entered when neither holds a "_", else
    // with every "\" and "_" inside both preceded by a "\", so that no two
    // accounts share a key (such a key always holds "\_", which the plain
    // join of parts without "_" never does).
    // An Xtream account on the server "m3u" gets "xtream_m3u_" and its
    // escaped username: the plain join would have the form of an M3U key.
    static QString storageScopeKey(const Playlist &playlist);
    // The key such an account had before ("m3u_" + username); none for
    // every other playlist. Its values and cache folder are still read
    // there until the first save under the new key.
    static std::optional<QString> earlierScopeKey(const Playlist &playlist);
    // The folder name of a scope key inside the cache root: every character
    // other than ASCII letters, digits, "-", "_" and "." (and a leading ".")
    // is percent-encoded, so distinct keys give distinct names and no name
    // can leave the cache root. Very long names end in "~" and a hash.
    static QString cacheFolderName(const QString &scopeKey);
    // "<base>_<scope key of the active playlist>"; none without one.
    std::optional<QString> scopedKey(const QString &baseKey) const;
    // The bytes under `key`; when there are none, a value under the key's
    // earlier form (the plain join, for a playlist whose scope key is now
    // escaped), else under `legacyKey`, is moved to `key` (and removed) and
    // given. A value under an account's earlierScopeKey is given but stays
    // where it is.
    std::optional<QByteArray> scopedData(const QString &key, const QString &legacyKey);
    // "<application support>/zumlitv/Cache"; empty without an
    // application-support directory.
    QString cacheRootDirectory() const;
    // The active playlist's cache directory, made when missing (moving the
    // ".json" files lying directly in the cache root into it); none without
    // an active playlist.
    std::optional<QString> cacheDirectory();
    std::optional<QString> channelIndexURL();
    std::optional<QString> movieIndexURL();
    std::optional<QString> seriesIndexURL();

    // ---- catalogue cache ----
    bool isCacheValid(const Playlist &playlist);
    bool shouldAutoRefresh(const Playlist &playlist);
    std::optional<QString> cacheAgeDescription();
    std::optional<CacheSummary> cacheSummary();
    std::optional<CacheMetadata> loadCacheMetadata();
    // A save for a playlist other than the active one (by scope key), or
    // with no playlist active, writes nothing.
    void saveLiveData(const QList<Channel> &channels, const QList<Category> &categories,
        const Playlist &playlist, bool rebuildIndex);
    std::optional<QList<Category>> loadCachedLiveCategories();
    std::optional<LiveCatalogue> loadCachedLiveData();
    void saveMovieData(const QList<Movie> &movies, const QList<Category> &categories,
        const Playlist &playlist, bool rebuildIndex);
    std::optional<QList<Category>> loadCachedMovieCategories();
    std::optional<MovieCatalogue> loadCachedMovieData();
    void saveSeriesData(const QList<Series> &series, const QList<Category> &categories,
        const Playlist &playlist, bool rebuildIndex);
    std::optional<QList<Category>> loadCachedSeriesCategories();
    std::optional<SeriesCatalogue> loadCachedSeriesData();
    // Rewrites the active directory's metadata for `scopeKey`, now; a count
    // that is none keeps the stored one. Serialised with the saves.
    void updateCacheMetadata(const QString &scopeKey, std::optional<qint64> channelsCount,
        std::optional<qint64> moviesCount, std::optional<qint64> seriesCount);
    void clearAllCaches();
    TmdbMappings loadTmdbMappings();
    void saveTmdbMappings(const TmdbMappings &mappings);
    // A film's or series' TMDB id belongs to the active playlist: stream ids
    // of two playlists (or an M3U list's generated ids) may name different
    // titles. Without an active playlist nothing is found, stored or
    // removed. Entries of the earlier unscoped form ("movie:<id>",
    // "series:<id>") are not read, as nothing tells which playlist wrote them.
    std::optional<qint64> tmdbIdForMovie(qint64 movieId);
    std::optional<qint64> tmdbIdForSeries(qint64 seriesId);
    void setTmdbIdForMovie(qint64 tmdbId, qint64 movieId);
    void setTmdbIdForSeries(qint64 tmdbId, qint64 seriesId);
    void removeTmdbIdForMovie(qint64 movieId);
    void removeTmdbIdForSeries(qint64 seriesId);

    // ---- playlists ----
    void savePlaylists(const QList<Playlist> &playlists);
    QList<Playlist> loadPlaylists();
    void setCurrentPlaylist(const std::optional<Playlist> &playlist);
    std::optional<Playlist> getCurrentPlaylist();
    std::optional<Playlist> loadCurrentPlaylist();
    void deletePlaylistPassword(const QUuid &playlistId);
    // The keychain access the store uses (for the subtitle client's token).
    const KeychainService &keychain() const { return m_keychain; }

    // ---- favourites and watch history ----
    static constexpr qsizetype favoritesLimit = 5000; // of each kind
    static constexpr qsizetype historyLimit = 50;
    // Where a stored value over its bound is kept whole.
    static QString overLimitBackupKey(const QString &key);

    // Whether the active playlist's favourites and history are in memory,
    // so that reading them decodes nothing.
    bool isPersonalDataLoaded() const;
    // Reads and decodes them on the thread pool, unless they are in memory
    // or being read. The store's thread only installs the result; then
    // favoritesVersion and historyVersion rise once each.
    void loadPersonalDataInBackground();

    // What was kept aside and not told yet.
    enum class OverLimit { none = 0, favorites = 1, history = 2 };
    bool hasOverLimitNotice(OverLimit kind) const;
    void acknowledgeOverLimitNotice(OverLimit kind);

    // An add is refused (false, nothing changes, favoritesFull) when the
    // kind holds favoritesLimit favourites already; true otherwise.
    void saveFavoriteChannels(const QList<Channel> &channels);
    QList<Channel> getFavoriteChannels();
    bool addFavoriteChannel(const Channel &channel);
    void removeFavoriteChannel(const Channel &channel);
    bool isFavoriteChannel(const Channel &channel);
    void saveFavoriteMovies(const QList<Movie> &movies);
    QList<Movie> getFavoriteMovies();
    bool addFavoriteMovie(const Movie &movie);
    void removeFavoriteMovie(const Movie &movie);
    bool isFavoriteMovie(const Movie &movie);
    void saveFavoriteSeries(const QList<Series> &series);
    QList<Series> getFavoriteSeries();
    bool addFavoriteSeries(const Series &series);
    void removeFavoriteSeries(const Series &series);
    bool isFavoriteSeries(const Series &series);
    // Entries whose times are not finite numbers are turned away (logged):
    // they cannot be written.
    void saveWatchHistory(const QList<WatchHistoryItem> &items);
    QList<WatchHistoryItem> getWatchHistory();
    void addToWatchHistory(const WatchHistoryItem &item);
    void removeFromWatchHistory(const WatchHistoryItem &item);
    void clearWatchHistory();

    // ---- settings ----
    void saveSettings(const AppSettings &settings);
    AppSettings loadSettings();

    // ---- category sets ----
    void saveHiddenCategories(const CategorySets &sets);
    CategorySets loadHiddenCategories();
    void saveFavoriteCategories(const CategorySets &sets);
    CategorySets loadFavoriteCategories();
    bool isCategoryHidden(const QString &categoryId, const QString &groupKey);
    bool isCategoryFavorite(const QString &categoryId, const QString &groupKey);
    QList<Category> sortCategoriesFavoritesFirst(const QList<Category> &categories, const QString &groupKey);
    void toggleCategoryHidden(const QString &categoryId, const QString &groupKey);
    void toggleCategoryFavorite(const QString &categoryId, const QString &groupKey);
    void saveLockedCategories(const CategorySets &sets);
    CategorySets loadLockedCategories();
    bool isCategoryLocked(const QString &categoryId, const QString &groupKey);
    void toggleCategoryLocked(const QString &categoryId, const QString &groupKey);

    // ---- resume positions ----
    // A position or duration that is not a finite number is turned away
    // (logged): it cannot be written, and the stored dictionary stays as it
    // was.
    WatchPositions loadWatchPositions();
    void saveWatchPositions(const WatchPositions &positions);
    void removeWatchPosition(const QString &key);
    void removeEpisodePositions(const QString &seriesId);
    void saveMoviePosition(const Movie &movie, double position, std::optional<double> duration);
    std::optional<double> moviePosition(const Movie &movie);
    std::optional<double> movieDuration(const Movie &movie);
    std::optional<std::pair<double, double>> movieProgress(const Movie &movie);
    void removeMoviePosition(const Movie &movie);
    void saveEpisodePosition(
        qint64 seriesId, qint64 season, qint64 episode, double position, std::optional<double> duration);
    std::optional<double> episodePosition(qint64 seriesId, qint64 season, qint64 episode);
    std::optional<double> episodeDuration(qint64 seriesId, qint64 season, qint64 episode);
    std::optional<std::pair<double, double>> episodeProgress(qint64 seriesId, qint64 season, qint64 episode);
    void removeEpisodePosition(qint64 seriesId, qint64 season, qint64 episode);
    void saveChannelPosition(const Channel &channel, double position, std::optional<double> duration);
    std::optional<double> channelPosition(const Channel &channel);
    // Drops positions not updated within the last 30 days.
    void pruneOldWatchPositions();
    void clearWatchPositions();
    static QString moviePositionKey(const Movie &movie);
    static QString episodePositionKey(qint64 seriesId, qint64 season, qint64 episode);
    static QString channelPositionKey(const Channel &channel);

    // ---- programme guide and removal ----
    void markEPGRefreshed();
    bool needsEPGRefresh();
    bool isEPGAutoUpdateEnabled();
    QList<EPGItem> filterEPGByRetention(const QList<EPGItem> &items);
    // Deletes the playlist's password, favourites, history and positions
    // (and forgets them in memory); clears the cache when it is the active one.
    void deletePlaylistData(const Playlist &playlist);

    // Where the undecodable bytes of `key` are kept.
    static QString undecodableBackupKey(const QString &key);

signals:
    void currentPlaylistChanged();
    void categoriesVersionChanged();
    void favoritesVersionChanged();
    void historyVersionChanged();
    // After every published change, whichever property it was.
    void changed();
    // A stored value over its bound was kept aside, or the user was told.
    void overLimitNoticeChanged();
    // An add was refused: the list holds favoritesLimit favourites already.
    void favoritesFull();

private:
    // The language of the age text.
    AppLanguage interfaceLanguage() const;
    using CategoryCache = std::optional<QHash<QString, QSet<QString>>>;

    QDateTime now() const;
    void publish(void (StorageService::*signal)());
    void raise(std::atomic<int> &counter, void (StorageService::*signal)());
    void assignCurrentPlaylist(const std::optional<Playlist> &playlist);
    // The stored active playlist, its stored form rewritten; with its
    // password, or with the keychain told to start reading it.
    std::optional<Playlist> readCurrentPlaylist(bool withPassword);
    // Fills in the password of the active playlist read at construction.
    void takePendingPasswordLocked() const;

    std::optional<QString> cacheDirectoryFor(const QString &scopeKey);
    // Whether a saved M3U playlist has this scope key.
    bool isSavedM3UScope(const QString &scopeKey) const;
    // earlierScopeKey, unless a saved M3U playlist owns that key (then its
    // values are that playlist's, never the account's).
    std::optional<QString> readableEarlierScopeKey(const Playlist &playlist) const;
    // The key whose cache folder the playlist uses: its own, or the earlier
    // one while only that folder exists.
    QString cacheScopeKey(const Playlist &playlist) const;
    bool metadataBelongsTo(const CacheMetadata &metadata, const Playlist &playlist) const;
    void migrateLegacyCacheFiles(const QString &directory);
    std::optional<QString> indexFile(const char *fileName);

    // Writes `bytes` under `key`, first keeping a stored value that
    // `isComplete` rejects under its backup key.
    void writeGuarded(const QString &key, const QByteArray &bytes,
        const std::function<bool(const QByteArray &)> &isComplete);

    template<typename T>
    std::optional<QList<T>> loadCatalogueFile(
        const QString &directory, const char *legacyKey, const char *fileName);
    template<typename T>
    std::optional<QList<T>> loadCatalogueValue(const char *legacyKey, const char *fileName);
    std::optional<CacheMetadata> loadCacheMetadataIn(const std::optional<QString> &directory);
    void updateCacheMetadataIn(const std::optional<QString> &directory, const QString &scopeKey,
        std::optional<qint64> channelsCount, std::optional<qint64> moviesCount,
        std::optional<qint64> seriesCount);
    bool catalogueBelongsToActive();
    template<typename T>
    void saveCatalogue(const QList<T> &items, const QList<Category> &categories, const Playlist &playlist,
        bool rebuildIndex);
    void scheduleRebuild(const QString &indexFile, std::function<void(IndexRebuilder &)> job);
    void runRebuilds(const QString &indexFile);

    // A favourites list in memory, with its ids for constant-time lookups.
    template<typename T> struct FavoritesCache
    {
        QString key;
        QList<T> items;
        QSet<QString> ids;
    };
    // What a background read of the favourites and history gave: for each
    // value stored under its own key, the decoded and bounded list (none:
    // nothing stored there; the store's own read looks for earlier keys).
    struct PersonalData;
    template<typename T> std::optional<FavoritesCache<T>> &favoritesCache();
    // The decoding, bounding and keeping aside of one stored list. Any
    // thread: they touch nothing but the preferences.
    template<typename T>
    static FavoritesCache<T> boundFavorites(const QString &key, const QByteArray &bytes, bool &overLimit);
    static QList<WatchHistoryItem> boundHistory(const QByteArray &bytes, bool &overLimit);
    static PersonalData readPersonalData(
        Preferences &preferences, const QString &scope, const QStringList &earlierScopes, qint64 stamp);
    // Waits for a background read still running and installs it.
    void settlePersonalData();
    void installPersonalData(quint64 generation, PersonalData data);
    // Keeps `bytes` under the over-limit key of `key` unless kept already;
    // true when it was newly kept (the user is told then).
    bool keepOverLimit(const QString &key, const QByteArray &bytes);
    void noteOverLimit(OverLimit kind);

    template<typename T> QList<T> readFavorites(const char *baseKey);
    template<typename T> const FavoritesCache<T> *favoritesLocked(const char *baseKey);
    template<typename T> void writeFavoritesLocked(const QString &key, const QList<T> &items);
    template<typename T> void saveFavorites(const char *baseKey, const QList<T> &items);
    template<typename T> bool addFavorite(const char *baseKey, const T &item, AnalyticsContentType content);
    template<typename T> void removeFavorite(const char *baseKey, const T &item);
    template<typename T> bool isFavorite(const char *baseKey, const T &item);

    // The writers update the memory cache only with what they stored; false
    // (nothing written, cache unchanged) when the value cannot be encoded.
    QList<WatchHistoryItem> readHistoryLocked(const QString &key);
    bool writeHistoryLocked(const QString &key, QList<WatchHistoryItem> items);
    WatchPositions readPositionsLocked(const QString &key);
    bool writePositionsLocked(const QString &key, const WatchPositions &positions);
    void savePosition(const QString &key, double position, std::optional<double> duration);
    // Read-change-write of the active playlist's positions; `change` returns
    // whether to write. False without an active playlist or without a write.
    bool changePositions(const std::function<bool(WatchPositions &)> &change);
    std::optional<WatchPosition> positionFor(const QString &key);

    CategorySets loadCategorySets(const char *key);
    void saveCategorySets(const char *key, CategoryCache &cache, const CategorySets &sets);
    bool categoryContains(
        const char *key, CategoryCache &cache, const QString &categoryId, const QString &groupKey);
    void toggleCategory(
        const char *key, CategoryCache &cache, const QString &categoryId, const QString &groupKey);

    enum class TmdbKind { movie, series };
    // "movie:<stream id>@<scope key of the active playlist>" (or "series:…");
    // none without an active playlist. One rule for films and series.
    std::optional<QString> tmdbMappingKey(TmdbKind kind, qint64 id) const;
    std::optional<qint64> tmdbIdFor(TmdbKind kind, qint64 id);
    // Stores `tmdbId`, or removes the entry when it is none.
    void changeTmdbId(TmdbKind kind, qint64 id, std::optional<qint64> tmdbId);
    TmdbMappings loadTmdbMappingsLocked();
    void saveTmdbMappingsLocked(const TmdbMappings &mappings);

    Preferences &m_preferences;
    KeychainService m_keychain;
    const QString m_applicationSupport;
    const Clock m_clock;
    const UsageEventSink m_usageEvents;
    const LanguageSource m_language;

    std::atomic<int> m_categoriesVersion { 0 };
    std::atomic<int> m_favoritesVersion { 0 };
    std::atomic<int> m_historyVersion { 0 };

    // Guards the active playlist, the memory caches and the read-change-write
    // sequences of stored values.
    mutable QRecursiveMutex m_mutex;
    // Its password is filled in by the first read after construction.
    mutable std::optional<Playlist> m_currentPlaylist;
    mutable bool m_passwordPending = false;
    std::optional<TmdbMappings> m_cachedTmdbMappings;
    std::optional<QString> m_cachedWatchHistoryKey;
    std::optional<QList<WatchHistoryItem>> m_cachedWatchHistory;
    std::optional<QString> m_cachedWatchPositionsKey;
    std::optional<WatchPositions> m_cachedWatchPositions;
    std::optional<FavoritesCache<Channel>> m_cachedFavoriteChannels;
    std::optional<FavoritesCache<Movie>> m_cachedFavoriteMovies;
    std::optional<FavoritesCache<Series>> m_cachedFavoriteSeries;
    // The background read of favourites and history, if one runs; a newer
    // generation (another playlist, a removal) drops its result.
    std::shared_ptr<QFuture<PersonalData>> m_personalLoad;
    QThreadPool m_personalPool;
    quint64 m_personalGeneration = 0;
    int m_overLimitNotices = 0; // OverLimit flags
    CategoryCache m_cachedHiddenCategories;
    CategoryCache m_cachedFavoriteCategories;
    CategoryCache m_cachedLockedCategories;

    // The settings as last decoded and the stored bytes they came from: the
    // settings are read on every programme lookup and most other steps, and
    // decoding their text each time showed in the guide's scrolling.
    QMutex m_settingsMutex;
    QByteArray m_decodedSettingsBytes;
    std::optional<AppSettings> m_decodedSettings;

    QMutex m_directoryMutex; // making a cache directory and moving files into it
    QMutex m_metadataMutex; // read-merge-write of "cache_metadata.json"

    QMutex m_rebuildMutex; // the fields below
    std::shared_ptr<IndexRebuilder> m_indexRebuilder;
    QHash<QString, std::function<void(IndexRebuilder &)>> m_pendingRebuilds; // by index file
    QSet<QString> m_activeRebuilds; // index files with a worker draining their jobs
    QThreadPool m_rebuildPool;
};
