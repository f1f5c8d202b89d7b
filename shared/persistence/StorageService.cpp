/*
 * Persists what the app keeps per playlist and app-wide. Playlists and the active one go to the
 * preferences with their passwords moved to the keychain. Each playlist's catalogue JSON files and
 * SQLite indexes live in a cache directory. Favourites, watch history, resume positions, TMDB id
 * mappings, category sets and settings are kept in the preferences. Per-playlist keys and folders
 * come from a scope key of the active playlist, and reads fall back to, and often move, values
 * stored under older key forms. m_mutex guards the active playlist and the in-memory caches; index
 * rebuilds run on a low-priority pool, coalesced per file, and a playlist's favourites and history
 * are read on a one-thread pool and installed when first needed. Writes keep undecodable or
 * over-limit old bytes under backup keys, and changes are announced through per-kind signals plus
 * changed() on the store's thread.
 */
#include "shared/persistence/StorageService.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"
#include "shared/persistence/SQLiteIndexDatabase.h"
#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/Preferences.h"
#include "shared/platform/StandardDirectories.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Preference keys.
const QString kPlaylists = u"playlists"_s;
const QString kCurrentPlaylist = u"currentPlaylist"_s;
const QString kSettings = u"settings"_s;
// A single value for every playlist. Each entry's key names its playlist, as built by
// tmdbMappingKey.
const QString kTmdbMappings = u"tmdbIdMapping_v1"_s;
// Stored as a number of seconds since 1970, fractions included (see markEPGRefreshed).
const QString kEpgLastRefresh = u"epg_last_refresh_timestamp"_s;
// The bases from here to kFavoriteSeries get "_" and the active playlist's scope key appended by
// scopedKey, so each playlist has its own value.
const QString kWatchHistory = u"watchHistory"_s;
const QString kWatchPositions = u"watchPositions"_s;
const char *const kFavoriteChannels = "favoriteChannels";
const char *const kFavoriteMovies = "favoriteMovies";
const char *const kFavoriteSeries = "favoriteSeries";
// Category sets are app-wide: one key per kind, each holding a map from a group key to a list of
// category ids.
const char *const kHiddenCategories = "hidden_categories";
const char *const kFavoriteCategories = "favorite_categories";
const char *const kLockedCategories = "locked_categories";
// Catalogue values kept in the preferences before the cache files existed.
const char *const kLegacyChannels = "cachedChannels";
const char *const kLegacyMovies = "cachedMovies";
const char *const kLegacySeries = "cachedSeries";
const char *const kLegacyLiveCategories = "cachedLiveCategories";
const char *const kLegacyMovieCategories = "cachedMovieCategories";
const char *const kLegacySeriesCategories = "cachedSeriesCategories";
// The legacy metadata key. Like the catalogue keys above it, it is removed from the preferences
// once read through loadCacheMetadataIn.
const char *const kLegacyMetadata = "cacheTimestamp";

// Files of a playlist's cache directory.
const char *const kChannelsFile = "channels.json";
const char *const kMoviesFile = "movies.json";
const char *const kSeriesFile = "series.json";
const char *const kLiveCategoriesFile = "live_categories.json";
const char *const kMovieCategoriesFile = "movie_categories.json";
const char *const kSeriesCategoriesFile = "series_categories.json";
const char *const kMetadataFile = "cache_metadata.json";
// The index files sit in the same per-playlist directory as the JSON files, so removing that
// directory in clearAllCaches drops them too.
const char *const kChannelIndexFile = "channel_index.sqlite";
const char *const kMovieIndexFile = "movie_index.sqlite";
const char *const kSeriesIndexFile = "series_index.sqlite";

constexpr qint64 kPositionLifetimeSeconds = 2592000; // 30 days
// needsEPGRefresh compares the seconds elapsed since markEPGRefreshed against this value.
constexpr double kEpgRefreshSeconds = 3600;

// What a lenient read of a stored value gave: the decodable part, whether
// the bytes were JSON of the expected shape at all, and whether every
// element decoded.
template<typename C> struct Decoded
{
    // The members that decoded. These are still used when parsed is true but complete is false.
    C value;
    // False when the bytes are not JSON or are JSON of the wrong shape (not an array or object).
    // value is then empty.
    bool parsed = false;
    // writeGuarded uses a false complete to keep the old bytes aside before overwriting them with
    // a value that would drop the undecodable members.
    bool complete = false;
};

// The parse error alone decides; whether the document has the expected shape is checked by each
// caller.
std::optional<QJsonDocument> parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

// A JSON array of records: the elements that decode, in order.
template<typename T> Decoded<QList<T>> decodeListLeniently(const QByteArray &bytes)
{
    // An element that is not an object, or whose fromJson throws a ZumliError, is skipped rather
    // than failing the list. For example, [{good}, 3, {bad}] gives one record, with parsed true
    // and complete false.
    Decoded<QList<T>> result;
    const auto document = parseJson(bytes);
    if (!document || !document->isArray())
        return result;
    result.parsed = true;
    result.complete = true;
    const QJsonArray array = document->array();
    result.value.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject()) {
            result.complete = false;
            continue;
        }
        try {
            // Only ZumliError is caught here; any other exception from fromJson propagates out of
            // the whole read.
            result.value.append(T::fromJson(element.toObject()));
        } catch (const ZumliError &) {
            result.complete = false;
        }
    }
    return result;
}

// A JSON object of values: the members whose value `decode` accepts.
template<typename V, typename Decode>
Decoded<QMap<QString, V>> decodeMapLeniently(const QByteArray &bytes, Decode decode)
{
    // Works like the list reader on an object: a member whose decode returns none, or throws a
    // ZumliError, is left out and clears complete.
    Decoded<QMap<QString, V>> result;
    const auto document = parseJson(bytes);
    if (!document || !document->isObject())
        return result;
    result.parsed = true;
    result.complete = true;
    const QJsonObject object = document->object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        try {
            if (std::optional<V> value = decode(it.value()))
                result.value.insert(it.key(), std::move(*value));
            else
                result.complete = false;
        } catch (const ZumliError &) {
            result.complete = false;
        }
    }
    return result;
}

Decoded<StorageService::WatchPositions> decodePositions(const QByteArray &bytes)
{
    return decodeMapLeniently<WatchPosition>(
        bytes, [](const QJsonValue &value) -> std::optional<WatchPosition> {
            // A member that is not an object is dropped, and the map is marked incomplete.
            if (!value.isObject())
                return std::nullopt;
            return WatchPosition::fromJson(value.toObject());
        });
}

// Category sets: a member that is not an array is dropped, and so is every
// element of an array that is not a text.
Decoded<StorageService::CategorySets> decodeCategorySets(const QByteArray &bytes)
{
    // Captured by reference because the decode callback can only accept or reject a whole member;
    // dropping one bad element inside an accepted array has to be reported separately.
    bool elementsComplete = true;
    auto result
        = decodeMapLeniently<QStringList>(bytes, [&](const QJsonValue &value) -> std::optional<QStringList> {
              if (!value.isArray())
                  return std::nullopt;
              QStringList ids;
              for (const QJsonValue &element : value.toArray()) {
                  // For example, {"g": ["a", 1]} keeps "g" as ["a"], and elementsComplete turns
                  // false.
                  if (element.isString())
                      ids.append(element.toString());
                  else
                      elementsComplete = false;
              }
              return ids;
          });
    // The value counts as complete only if no member and no element was dropped.
    result.complete = result.complete && elementsComplete;
    return result;
}

Decoded<StorageService::TmdbMappings> decodeTmdbMappings(const QByteArray &bytes)
{
    // Each value goes through JsonReader::intValue; a value it rejects leaves that member out and
    // marks the map incomplete.
    return decodeMapLeniently<qint64>(bytes, [](const QJsonValue &value) -> std::optional<qint64> {
        return JsonReader::intValue(value, u"tmdb id"_s);
    });
}

QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The records as a compact JSON array, in pieces that, one after the other,
// are the bytes QJsonDocument writes for the whole array. A long list (a
// catalogue) is written in slices on the thread pool, each record as its own
// compact object, one piece per slice in list order, so that a catalogue
// file can be written without first joining tens of megabytes into one more
// array. The first record that cannot be written (in list order) fails the
// list.
template<typename T> std::vector<QByteArray> encodeArrayPieces(const QList<T> &records)
{
    constexpr qsizetype sliceSize = 2048;
    // Lists of up to 2048 records take the single-piece path, encoded whole by JsonWriter.
    if (records.size() <= sliceSize)
        return { compact(JsonWriter::encodeArray(records)) };
    // Ceiling division. For example, 5000 records give 3 slices (2048, 2048, 904), so pieces has 4
    // entries with "[" in front.
    const qsizetype slices = (records.size() + sliceSize - 1) / sliceSize;
    // pieces[0] holds "[" and piece s+1 belongs to slice s, so each slice writes only its own
    // element and the slices need no lock between them.
    std::vector<QByteArray> pieces(static_cast<size_t>(slices) + 1);
    pieces.front() = QByteArrayLiteral("[");
    SQLiteIndexDatabase::runInParallel(
        0, slices,
        [&](qsizetype slice) {
            const qsizetype begin = slice * sliceSize;
            const qsizetype end = std::min(records.size(), begin + sliceSize);
            QByteArray &part = pieces[static_cast<size_t>(slice) + 1];
            for (qsizetype i = begin; i < end; ++i) {
                QByteArray record;
                // Records that have their own compact encoder use it; the others go through toJson
                // and QJsonDocument.
                if constexpr (requires { records.at(i).toCompactJson(); })
                    record = records.at(i).toCompactJson();
                else
                    record = QJsonDocument(records.at(i).toJson()).toJson(QJsonDocument::Compact);
                // Records of one list are alike: room for the slice at once
                // (what is not filled is never touched), not grown and
                // copied again and again.
                if (i == begin)
                    part.reserve((record.size() + 1) * (end - begin) * 3 / 2);
                // Every record, including the last, is followed by a comma. For example, the
                // pieces "[", "a,b," and "c," become "[a,b,c]" once the final comma is replaced.
                part += record;
                part += ',';
            }
        },
        1);
    // The last piece is never empty here: with more than 2048 records the last slice holds at
    // least one record, so its final byte is that record's comma.
    pieces.back().back() = ']'; // the last record's comma
    return pieces;
}

QByteArray joined(std::vector<QByteArray> pieces)
{
    // A single piece is already the whole array and is moved out without copying.
    if (pieces.size() == 1)
        return std::move(pieces.front());
    qsizetype total = 0;
    for (const QByteArray &piece : pieces)
        total += piece.size();
    QByteArray bytes;
    bytes.reserve(total);
    for (QByteArray &piece : pieces) {
        bytes += piece;
        // Each piece is released once copied, so at the peak memory holds the joined bytes plus
        // only the pieces not yet appended.
        piece = QByteArray();
    }
    return bytes;
}

// The records as a compact JSON array in pieces; none (logged) when one
// cannot be written.
template<typename T>
std::optional<std::vector<QByteArray>> encodeListPieces(const QList<T> &records, const QString &what)
{
    try {
        // A record that fails to encode throws a ZumliError. The list then gives none, and callers
        // write nothing.
        return encodeArrayPieces(records);
    } catch (const ZumliError &error) {
        qWarning().noquote() << "[Storage] could not encode" << what << ":" << error.message();
        return std::nullopt;
    }
}

// The records as a compact JSON array; none (logged) when one cannot be written.
template<typename T> std::optional<QByteArray> encodeList(const QList<T> &records, const QString &what)
{
    std::optional<std::vector<QByteArray>> pieces = encodeListPieces(records, what);
    if (!pieces)
        return std::nullopt;
    return joined(std::move(*pieces));
}

std::optional<QByteArray> encodePositions(const StorageService::WatchPositions &positions)
{
    // A record whose toJson throws fails the whole map. This is why records with non-finite times
    // are turned away before they enter.
    try {
        QJsonObject object;
        for (auto it = positions.begin(); it != positions.end(); ++it)
            object.insert(it.key(), it.value().toJson());
        return compact(object);
    } catch (const ZumliError &error) {
        qWarning().noquote() << "[Storage] could not encode the resume positions:" << error.message();
        return std::nullopt;
    }
}

// A position or history entry whose times are not finite numbers cannot be
// written as JSON; taken in, it would make every later write of its whole
// list fail. Such records are turned away where they enter.
template<typename Record> bool acceptable(const Record &record)
{
    if (record.hasFiniteTimes())
        return true;
    qWarning().noquote() << "[Storage] an entry whose times are not finite numbers is ignored:" << record.id;
    return false;
}

QByteArray encodeCategorySets(const StorageService::CategorySets &sets)
{
    // Strings always encode, so unlike the other encoders this one has no failure path.
    QJsonObject object;
    for (auto it = sets.begin(); it != sets.end(); ++it)
        object.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return compact(object);
}

QHash<QString, QSet<QString>> toSets(const StorageService::CategorySets &sets)
{
    QHash<QString, QSet<QString>> result;
    // Duplicate ids in a stored list collapse into one set member.
    for (auto it = sets.begin(); it != sets.end(); ++it)
        result.insert(it.key(), QSet<QString>(it.value().begin(), it.value().end()));
    return result;
}

// The file made of `pieces` one after the other, replacing the old one only
// once every piece is written.
bool writeFileAtomically(const QString &path, const std::vector<QByteArray> &pieces)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. Without a
    // commit, the old file stays as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // The loop stops at the first short or failed write. commit is then skipped by the
    // short-circuit, and the temporary file is discarded.
    for (auto piece = pieces.begin(); written && piece != pieces.end(); ++piece)
        written = file.write(*piece) == piece->size();
    if (!written || !file.commit()) {
        qWarning().noquote() << "[Storage] could not write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeFileAtomically(path, std::vector<QByteArray> { bytes });
}

std::optional<QByteArray> readFile(const QString &path)
{
    // A missing or unreadable file gives none, which the catalogue and metadata readers treat as
    // absent before trying the legacy preference value.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void sortNewestFirst(QList<WatchHistoryItem> &items)
{
    // The sort is stable, so entries with equal watchedAt keep their relative order.
    std::stable_sort(items.begin(), items.end(),
        [](const WatchHistoryItem &a, const WatchHistoryItem &b) { return a.watchedAt > b.watchedAt; });
}

bool isPlainFileNameByte(char c, bool first)
{
    // Only ASCII letters, digits, '-', '_' and a non-leading '.' pass unescaped. A leading '.' is
    // escaped, so no folder name can be hidden, ".", or "..".
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || (c == '.' && !first);
}

// "<backup>.<milliseconds>", the name of a second backup of one key.
bool isTimestampedBackup(const QString &candidate, const QString &backup)
{
    // With backup "k.overlimit", the key "k.overlimit.123" matches, while "k.overlimit." and
    // "k.overlimit.1x" do not.
    if (!candidate.startsWith(backup + u'.') || candidate.size() == backup.size() + 1)
        return false;
    return std::all_of(
        candidate.begin() + backup.size() + 1, candidate.end(), [](QChar c) { return c.isDigit(); });
}

double secondsSince1970(const QDateTime &date)
{
    // The milliseconds are kept as the fractional part of the seconds.
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// ---- shared instance, construction, publication ----

StorageService &StorageService::shared()
{
    // Never released: the store lives until the process ends.
    static StorageService *const instance = [] {
        // The empty clock makes now() read the current UTC time. Usage events and the interface
        // language come from the app-wide services.
        auto *store = new StorageService(
            Preferences::shared(), Keychain::shared(), StandardDirectories::applicationSupport(), {},
            [](const AnalyticsEvent &event) { Analytics::shared().track(event); },
            [] { return LocalizationManager::shared().currentLanguage(); });
        // Only the shared instance gets the SQLite rebuilder. A store built directly has none
        // until setIndexRebuilder is called, and scheduleRebuild then only logs.
        store->setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
        // Change signals are delivered on the main thread.
        if (QCoreApplication *app = QCoreApplication::instance(); app && store->thread() != app->thread())
            store->moveToThread(app->thread());
        // Without a QCoreApplication, the instance stays on the thread that first called shared().
        // publish then delivers its signals on that thread.
        return store;
    }();
    return *instance;
}

StorageService::StorageService(Preferences &preferences, Keychain &keychain,
    QString applicationSupportDirectory, Clock clock, UsageEventSink usageEvents, LanguageSource language,
    QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_keychain(keychain)
    , m_applicationSupport(std::move(applicationSupportDirectory))
    , m_clock(std::move(clock))
    , m_usageEvents(std::move(usageEvents))
    , m_language(std::move(language))
{
    // Rebuilds of different files may run side by side; rebuilds of one file are kept in sequence
    // by scheduleRebuild and runRebuilds.
    m_rebuildPool.setMaxThreadCount(2);
    // One thread, so background personal-data reads never overlap one another.
    m_personalPool.setMaxThreadCount(1);
    m_rebuildPool.setThreadPriority(QThread::LowPriority);
    // The stored active playlist, published at once without its password;
    // the keychain reads the password in the background, and the first
    // read of the active playlist takes it (so no start waits for the
    // keychain before the window shows).
    const std::optional<Playlist> stored = readCurrentPlaylist(false);
    {
        QMutexLocker lock(&m_mutex);
        // readCurrentPlaylist has already stored the playlist through setCurrentPlaylist. This
        // adds only the flag that defers the keychain read.
        m_currentPlaylist = stored;
        // A stored value that still carried its password needs no keychain read, so the flag is
        // set only when the decoded password is empty.
        m_passwordPending = stored && stored->password.isEmpty();
    }
    publish(&StorageService::currentPlaylistChanged);
}

StorageService::~StorageService()
{
    // Both pools are drained before the members they use are destroyed. This matters because the
    // background read holds a raw pointer to the preferences.
    m_personalPool.waitForDone();
    m_rebuildPool.waitForDone();
}

QDateTime StorageService::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void StorageService::publish(void (StorageService::*signal)())
{
    // Every change emits its own signal first and then the general changed().
    auto deliver = [this, signal] {
        (this->*signal)();
        emit changed();
    };
    // Called on the store's thread, the signals are emitted immediately. Called from any other
    // thread, they are queued onto the store's thread.
    if (QThread::currentThread() == thread())
        deliver();
    else
        QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
}

void StorageService::raise(std::atomic<int> &counter, void (StorageService::*signal)())
{
    // For example, favoritesVersion goes from 4 to 5. The increment happens before the signal is
    // published, so a slot reading the version sees the new value.
    counter.fetch_add(1);
    publish(signal);
}

void StorageService::assignCurrentPlaylist(const std::optional<Playlist> &playlist)
{
    {
        QMutexLocker lock(&m_mutex);
        // Unlike setCurrentPlaylist, this only replaces the value in memory. It neither writes the
        // preferences nor resets the personal caches.
        m_currentPlaylist = playlist;
    }
    publish(&StorageService::currentPlaylistChanged);
}

std::optional<Playlist> StorageService::currentPlaylist() const
{
    QMutexLocker lock(&m_mutex);
    // The first read after start fills in the password that the constructor deferred.
    takePendingPasswordLocked();
    return m_currentPlaylist;
}

bool StorageService::hasCurrentPlaylist() const
{
    QMutexLocker lock(&m_mutex);
    // Checks for an active playlist without triggering the deferred keychain read.
    return m_currentPlaylist.has_value();
}

void StorageService::takePendingPasswordLocked() const
{
    if (!m_passwordPending)
        return;
    // The flag is cleared before the keychain read, so a failed or empty lookup is tried only
    // once.
    m_passwordPending = false;
    if (!m_currentPlaylist)
        return;
    // Must run with m_mutex held: it changes the shared playlist from inside a const method.
    const auto password = m_keychain.load(KeychainService::playlistAccount(m_currentPlaylist->id));
    if (password && !password->isEmpty())
        m_currentPlaylist->password = *password;
}

void StorageService::setCategoriesVersion(int value)
{
    // The setters store the given value as it is and then publish the matching signal.
    m_categoriesVersion.store(value);
    publish(&StorageService::categoriesVersionChanged);
}

void StorageService::setFavoritesVersion(int value)
{
    m_favoritesVersion.store(value);
    publish(&StorageService::favoritesVersionChanged);
}

void StorageService::setHistoryVersion(int value)
{
    m_historyVersion.store(value);
    publish(&StorageService::historyVersionChanged);
}

void StorageService::setIndexRebuilder(std::shared_ptr<IndexRebuilder> rebuilder)
{
    QMutexLocker lock(&m_rebuildMutex);
    // Set under m_rebuildMutex because runRebuilds reads it under the same lock from pool threads.
    m_indexRebuilder = std::move(rebuilder);
}

bool StorageService::waitForIndexRebuilds(int msecs)
{
    // Returns false when jobs are still running after msecs.
    return m_rebuildPool.waitForDone(msecs);
}

QString StorageService::undecodableBackupKey(const QString &key)
{
    return key + u".undecodable"_s;
}

void StorageService::writeGuarded(
    const QString &key, const QByteArray &bytes, const std::function<bool(const QByteArray &)> &isComplete)
{
    const auto existing = m_preferences.data(key);
    // Identical bytes skip the write entirely, and with it any backup.
    if (existing && *existing == bytes)
        return;
    // Old bytes that do not fully decode would lose their undecodable members if overwritten, so
    // they are kept aside first.
    if (existing && !isComplete(*existing)) {
        QString backup = undecodableBackupKey(key);
        const auto earlier = m_preferences.data(backup);
        // If the backup slot already holds other bytes, a slot stamped with the current
        // milliseconds is used, such as "<key>.undecodable.123". Identical bytes are simply
        // rewritten in the same slot.
        if (earlier && *earlier != *existing)
            backup += u'.' + QString::number(now().toMSecsSinceEpoch());
        m_preferences.setData(backup, *existing);
        qWarning().noquote() << "[Storage] the stored value of" << key
                             << "does not fully decode; its bytes are kept under" << backup;
    }
    m_preferences.setData(key, bytes);
}

// ---- scope keys and directories ----

namespace {

// How accounts were told apart before their parts were escaped: two accounts
// could share this ("http://a_b" + "c" and "http://a" + "b_c").
QString joinedScopeKey(const Playlist &playlist)
{
    return playlist.serverURL + u'_' + playlist.username;
}

QString escapedScopePart(const QString &part)
{
    // A backslash is placed before each '\' and each '_'. For example, "a_b" becomes "a\_b" and
    // "a\b" becomes "a\\b", so the one unescaped '_' marks the join.
    QString escaped;
    escaped.reserve(part.size() + 8);
    for (const QChar c : part) {
        if (c == u'\\' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

namespace {

// An Xtream account on the server "m3u" used to get a key of the M3U form
// ("m3u_" + username), which a playlist id as username made an M3U
// playlist's key.
bool hadM3UFormKey(const Playlist &playlist)
{
    return playlist.playlistType != PlaylistType::m3u && playlist.serverURL == u"m3u"_s;
}

QString accountScopeKey(const Playlist &playlist)
{
    // Keys of accounts without "_" in their parts stay as they always were:
    // favourites, history, positions and cache folders are stored under them.
    if (!playlist.serverURL.contains(u'_') && !playlist.username.contains(u'_'))
        return joinedScopeKey(playlist);
    return escapedScopePart(playlist.serverURL) + u'_' + escapedScopePart(playlist.username);
}

} // namespace

QString StorageService::storageScopeKey(const Playlist &playlist)
{
    // The key for an M3U playlist is its uppercased id without braces, independent of any server
    // or user.
    if (playlist.playlistType == PlaylistType::m3u)
        return u"m3u_"_s + playlist.id.toString(QUuid::WithoutBraces).toUpper();
    // Two unescaped "_" occur in no other key: account keys hold one (the
    // separator; every other "_" is escaped), M3U keys one.
    if (hadM3UFormKey(playlist))
        return u"xtream_m3u_"_s + escapedScopePart(playlist.username);
    // Every remaining account gets the same key as before, or the escaped one when a part contains
    // '_'.
    return accountScopeKey(playlist);
}

std::optional<QString> StorageService::earlierScopeKey(const Playlist &playlist)
{
    // Only accounts on the server "m3u" ever had a different key. For all others, storageScopeKey
    // is the only key.
    if (!hadM3UFormKey(playlist))
        return std::nullopt;
    return accountScopeKey(playlist);
}

bool StorageService::isSavedM3UScope(const QString &scopeKey) const
{
    const auto bytes = m_preferences.data(kPlaylists);
    if (!bytes)
        return false;
    // The saved playlists are decoded leniently on every call. A playlist that fails to decode is
    // not counted.
    const QList<Playlist> playlists = decodeListLeniently<Playlist>(*bytes).value;
    // True when a saved M3U playlist has this key. In that case the account's old key belongs to
    // that M3U playlist, and its values must not be read as the account's.
    return std::any_of(playlists.begin(), playlists.end(), [&](const Playlist &playlist) {
        return playlist.playlistType == PlaylistType::m3u && storageScopeKey(playlist) == scopeKey;
    });
}

std::optional<QString> StorageService::readableEarlierScopeKey(const Playlist &playlist) const
{
    const auto earlier = earlierScopeKey(playlist);
    // The earlier key is used only if no saved M3U playlist now owns it.
    if (!earlier || isSavedM3UScope(*earlier))
        return std::nullopt;
    return earlier;
}

QString StorageService::cacheScopeKey(const Playlist &playlist) const
{
    const QString key = storageScopeKey(playlist);
    const QString root = cacheRootDirectory();
    // The current folder wins whenever it exists. Without a cache root, the key is returned
    // unchanged.
    if (root.isEmpty() || QFileInfo::exists(root + u'/' + cacheFolderName(key)))
        return key;
    const auto earlier = readableEarlierScopeKey(playlist);
    // Otherwise a folder left under the earlier key is used, which keeps its catalogue readable.
    // With neither folder present, the current key is used and the folder is created under it.
    if (earlier && QFileInfo(root + u'/' + cacheFolderName(*earlier)).isDir())
        return *earlier;
    return key;
}

bool StorageService::metadataBelongsTo(const CacheMetadata &metadata, const Playlist &playlist) const
{
    // The metadata records storageScopeKey, while the folder may be named after the earlier key,
    // so a match on either key counts.
    return metadata.playlistId == storageScopeKey(playlist)
        || metadata.playlistId == cacheScopeKey(playlist);
}

QString StorageService::cacheFolderName(const QString &scopeKey)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = scopeKey.toUtf8();
    QString name;
    name.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (isPlainFileNameByte(c, i == 0)) {
            name += QLatin1Char(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name += u'%';
            name += QLatin1Char(hex[byte >> 4]);
            name += QLatin1Char(hex[byte & 0x0F]);
        }
    }
    // File names are limited to 255 bytes. A long name keeps a readable head
    // and ends in "~" (never part of an encoded name) and the key's hash.
    constexpr qsizetype maxLength = 200;
    // For example, a key encoding to 300 characters becomes its first 120 characters, then '~' and
    // the 64 hex digits of the SHA-256 hash, which is 185 characters in all.
    if (name.size() > maxLength) {
        QString head = name.left(120);
        const qsizetype escape = head.lastIndexOf(u'%');
        // A '%' among the last two characters means its escape was cut, as in a head ending in
        // "%2", so the head is shortened to before it. A complete "%2F" at the end has its '%' at
        // size minus 3 and is kept.
        if (escape >= 0 && escape > head.size() - 3)
            head.truncate(escape);
        name = head + u'~'
            + QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex());
    }
    return name;
}

std::optional<QString> StorageService::scopedKey(const QString &baseKey) const
{
    // This is also called with m_mutex already held, for example from favoritesLocked. The lock
    // here is then taken again while held.
    QMutexLocker lock(&m_mutex);
    if (!m_currentPlaylist)
        return std::nullopt;
    // For example, "watchHistory_" followed by the scope key.
    return baseKey + u'_' + storageScopeKey(*m_currentPlaylist);
}

std::optional<QByteArray> StorageService::scopedData(const QString &key, const QString &legacyKey)
{
    QMutexLocker lock(&m_mutex);
    // The value under the key itself always wins over every older place.
    if (auto bytes = m_preferences.data(key))
        return bytes;
    // Moves the value into the key: it is copied and then removed, so the next read finds it under
    // the key and the old key is gone.
    auto moveFrom = [&](const QString &from) -> std::optional<QByteArray> {
        auto bytes = m_preferences.data(from);
        if (!bytes)
            return std::nullopt;
        m_preferences.setData(key, *bytes);
        m_preferences.remove(from);
        return bytes;
    };
    // Only a key of the active playlist has older per-playlist places to look in. Any other key
    // falls straight through to the unscoped legacy value.
    const bool ownKey = m_currentPlaylist && key == legacyKey + u'_' + storageScopeKey(*m_currentPlaylist);
    if (ownKey && earlierScopeKey(*m_currentPlaylist)) {
        // Read where it is, never moved (the key may be an M3U playlist's
        // too): the next save writes it under the key itself.
        if (const auto earlier = readableEarlierScopeKey(*m_currentPlaylist)) {
            // The M3U-form place is read in place and never moved (see the comment above).
            if (auto bytes = m_preferences.data(legacyKey + u'_' + *earlier))
                return bytes;
        }
    } else if (ownKey) {
        const QString earlier = legacyKey + u'_' + joinedScopeKey(*m_currentPlaylist);
        // The joined key differs from the key only when a part contains '_' and was escaped.
        // Otherwise both are the same key, and there is nothing to move.
        if (earlier != key) {
            if (auto bytes = moveFrom(earlier))
                return bytes;
        }
    }
    // Last come the values stored before keys were per playlist. The first playlist that reads
    // such a value takes it over.
    return moveFrom(legacyKey);
}

QString StorageService::cacheRootDirectory() const
{
    // Without an application support directory there is no cache root. cacheDirectoryFor and the
    // index URLs then give none.
    if (m_applicationSupport.isEmpty())
        return {};
    return QDir::cleanPath(m_applicationSupport + u"/zumlitv/Cache"_s);
}

std::optional<QString> StorageService::cacheDirectoryFor(const QString &scopeKey)
{
    const QString root = cacheRootDirectory();
    if (root.isEmpty())
        return std::nullopt;
    const QString name = cacheFolderName(scopeKey);
    const QString path = root + u'/' + name;
    // The name is encoded, so these never hold; they guard the rule that a
    // cache directory is one folder directly inside the cache root.
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/')
        || QDir::cleanPath(path) != path) {
        qWarning().noquote() << "[Storage] refused a cache directory outside" << root << ":" << path;
        return std::nullopt;
    }

    // Serialises creating and migrating a directory with removing one in clearAllCaches.
    QMutexLocker lock(&m_directoryMutex);
    const QFileInfo info(path);
    // A link is refused even if it points inside the root, because only a real folder directly in
    // the root is accepted.
    if (info.isSymLink()) {
        qWarning().noquote() << "[Storage] refused a cache directory that is a link:" << path;
        return std::nullopt;
    }
    if (!info.exists()) {
        if (!QDir().mkpath(path))
            qWarning().noquote() << "[Storage] could not create the cache directory" << path;
        // Only a newly created folder collects the .json files left directly in the root by the
        // older layout. The first playlist whose folder is created gets them all.
        migrateLegacyCacheFiles(path);
    } else {
        const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
        // An existing folder must resolve to exactly root/name. This catches a link higher up the
        // path as well as a link in the root itself.
        if (resolvedRoot.isEmpty() || info.canonicalFilePath() != resolvedRoot + u'/' + name) {
            qWarning().noquote() << "[Storage] refused a cache directory that resolves outside" << root << ":"
                                 << path;
            return std::nullopt;
        }
    }
    return path;
}

void StorageService::migrateLegacyCacheFiles(const QString &directory)
{
    const QString root = cacheRootDirectory();
    const QDir rootDir(root);
    if (!rootDir.exists())
        return;
    // Hidden and system files are listed too; folders are not.
    const QStringList names = rootDir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &name : names) {
        if (!name.endsWith(u".json"_s))
            continue;
        const QString target = directory + u'/' + name;
        // A name already present in the target is left in the root and is not overwritten.
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::rename(root + u'/' + name, target))
            qWarning().noquote() << "[Storage] could not move" << name << "into" << directory;
    }
}

std::optional<QString> StorageService::cacheDirectory()
{
    const auto playlist = currentPlaylist();
    if (!playlist)
        return std::nullopt;
    // Uses the active playlist's folder, which may be one left under its earlier key.
    return cacheDirectoryFor(cacheScopeKey(*playlist));
}

std::optional<QString> StorageService::indexFile(const char *fileName)
{
    // Gives none without an active playlist or a cache root. Otherwise it names the index file
    // inside the active playlist's directory, creating the directory if needed.
    const auto directory = cacheDirectory();
    if (!directory)
        return std::nullopt;
    return *directory + u'/' + QLatin1StringView(fileName);
}

std::optional<QString> StorageService::channelIndexURL()
{
    return indexFile(kChannelIndexFile);
}

std::optional<QString> StorageService::movieIndexURL()
{
    return indexFile(kMovieIndexFile);
}

std::optional<QString> StorageService::seriesIndexURL()
{
    return indexFile(kSeriesIndexFile);
}

// ---- catalogue cache ----

template<typename T>
std::optional<QList<T>> StorageService::loadCatalogueFile(
    const QString &directory, const char *legacyKey, const char *fileName)
{
    // An empty directory gives an empty path, so only the legacy preference value is considered.
    const QString path = directory.isEmpty() ? QString() : directory + u'/' + QLatin1StringView(fileName);
    if (!path.isEmpty()) {
        if (const auto bytes = readFile(path)) {
            try {
                return JsonReader::decodeArrayBytes<T>(*bytes);
            } catch (const ZumliError &error) {
                // An undecodable file is logged, and the read falls through to the legacy value.
                qWarning().noquote() << "[Storage] could not read" << path << ":" << error.message();
            }
        }
    }
    const QString key = QLatin1StringView(legacyKey);
    const auto legacy = m_preferences.data(key);
    if (!legacy)
        return std::nullopt;
    QList<T> items;
    try {
        // A legacy value that does not decode gives none and is left in the preferences.
        items = JsonReader::decodeArrayBytes<T>(*legacy);
    } catch (const ZumliError &) {
        return std::nullopt;
    }
    // A decodable legacy value is written into the file, then its key is removed, so the next read
    // comes from the file.
    if (!path.isEmpty()) {
        if (const auto pieces = encodeListPieces(items, path))
            writeFileAtomically(path, *pieces);
    }
    m_preferences.remove(key);
    return items;
}

template<typename T>
std::optional<QList<T>> StorageService::loadCatalogueValue(const char *legacyKey, const char *fileName)
{
    // Without a cache directory, an empty path is passed on.
    return loadCatalogueFile<T>(cacheDirectory().value_or(QString()), legacyKey, fileName);
}

std::optional<CacheMetadata> StorageService::loadCacheMetadataIn(const std::optional<QString> &directory)
{
    const QString path = directory ? *directory + u'/' + QLatin1StringView(kMetadataFile) : QString();
    if (!path.isEmpty()) {
        if (const auto bytes = readFile(path)) {
            try {
                // A decodable file is returned as it is, whichever playlist it names; callers
                // compare playlistId themselves.
                return JsonReader::decodeObjectBytes<CacheMetadata>(*bytes);
            } catch (const ZumliError &error) {
                qWarning().noquote() << "[Storage] could not read" << path << ":" << error.message();
            }
        }
    }
    const QString key = QLatin1StringView(kLegacyMetadata);
    const auto legacy = m_preferences.data(key);
    if (!legacy)
        return std::nullopt;
    std::optional<CacheMetadata> metadata;
    try {
        metadata = JsonReader::decodeObjectBytes<CacheMetadata>(*legacy);
    } catch (const ZumliError &) {
        return std::nullopt;
    }
    // As with the catalogue lists, the legacy metadata is copied into the file before its key is
    // removed.
    if (!path.isEmpty())
        writeFileAtomically(path, compact(metadata->toJson()));
    m_preferences.remove(key);
    return metadata;
}

std::optional<CacheMetadata> StorageService::loadCacheMetadata()
{
    return loadCacheMetadataIn(cacheDirectory());
}

void StorageService::updateCacheMetadataIn(const std::optional<QString> &directory, const QString &scopeKey,
    std::optional<qint64> channelsCount, std::optional<qint64> moviesCount, std::optional<qint64> seriesCount)
{
    // Saves of different kinds may finish at the same moment: each merge
    // sees the counts the previous one wrote.
    QMutexLocker lock(&m_metadataMutex);
    // Read under m_metadataMutex, so a merge running at the same time cannot overwrite counts the
    // other has just written.
    const auto stored = loadCacheMetadataIn(directory);
    CacheMetadata metadata;
    metadata.playlistId = scopeKey;
    // Every save restamps the time, so the age that cacheAgeDescription reports counts from the
    // most recent save of any kind.
    metadata.timestamp = now();
    // A count that is not given keeps the stored one, or 0 without stored metadata. For example,
    // saving 300 movies over {1200, 250, 80} gives {1200, 300, 80}.
    metadata.channelsCount = channelsCount.value_or(stored ? stored->channelsCount : 0);
    metadata.moviesCount = moviesCount.value_or(stored ? stored->moviesCount : 0);
    metadata.seriesCount = seriesCount.value_or(stored ? stored->seriesCount : 0);
    // Without a directory, nothing is written and the merged value is lost.
    if (directory)
        writeFileAtomically(*directory + u'/' + QLatin1StringView(kMetadataFile), compact(metadata.toJson()));
}

void StorageService::updateCacheMetadata(const QString &scopeKey, std::optional<qint64> channelsCount,
    std::optional<qint64> moviesCount, std::optional<qint64> seriesCount)
{
    updateCacheMetadataIn(cacheDirectory(), scopeKey, channelsCount, moviesCount, seriesCount);
}

template<typename T>
void StorageService::saveCatalogue(
    const QList<T> &items, const QList<Category> &categories, const Playlist &playlist, bool rebuildIndex)
{
    // The channel names are the defaults; the if constexpr branches replace them for movies and
    // series.
    const char *itemsFile = kChannelsFile;
    const char *categoriesFile = kLiveCategoriesFile;
    const char *indexName = kChannelIndexFile;
    if constexpr (std::is_same_v<T, Movie>) {
        itemsFile = kMoviesFile;
        categoriesFile = kMovieCategoriesFile;
        indexName = kMovieIndexFile;
    } else if constexpr (std::is_same_v<T, Series>) {
        itemsFile = kSeriesFile;
        categoriesFile = kSeriesCategoriesFile;
        indexName = kSeriesIndexFile;
    }

    // Only the active playlist's directory is written: a save for another
    // playlist (or with none active) would otherwise replace the active
    // playlist's catalogue, metadata and index.
    const QString scopeKey = storageScopeKey(playlist);
    // The check compares scope keys rather than playlist objects, so a copy of the active playlist
    // with changed fields still counts as active.
    const auto active = currentPlaylist();
    if (!active || storageScopeKey(*active) != scopeKey) {
        qInfo().noquote() << "[Storage]" << itemsFile
                          << "of a playlist that is not the active one was not saved";
        return;
    }
    // The folder follows cacheScopeKey and may be the earlier one, while the metadata records
    // scopeKey; metadataBelongsTo accepts either.
    const auto directory = cacheDirectoryFor(cacheScopeKey(playlist));
    if (!directory)
        return;

    // The items and categories are written independently: a failure to encode or write one does
    // not stop the other, the metadata or the rebuild.
    if (const auto pieces = encodeListPieces(items, QLatin1StringView(itemsFile)))
        writeFileAtomically(*directory + u'/' + QLatin1StringView(itemsFile), *pieces);
    if (const auto pieces = encodeListPieces(categories, QLatin1StringView(categoriesFile)))
        writeFileAtomically(*directory + u'/' + QLatin1StringView(categoriesFile), *pieces);

    // The metadata counts the items as given, so it includes duplicates that the index may merge.
    const qint64 count = items.size();
    if constexpr (std::is_same_v<T, Channel>)
        updateCacheMetadataIn(directory, scopeKey, count, std::nullopt, std::nullopt);
    else if constexpr (std::is_same_v<T, Movie>)
        updateCacheMetadataIn(directory, scopeKey, std::nullopt, count, std::nullopt);
    else
        updateCacheMetadataIn(directory, scopeKey, std::nullopt, std::nullopt, count);

    if (!rebuildIndex)
        return;
    // The index file lives in the same directory as the catalogue it is built from.
    const QString indexPath = *directory + u'/' + QLatin1StringView(indexName);
    // The lambda holds its own copy of the list, captured by value, so the rebuild can run after
    // this call returns.
    scheduleRebuild(indexPath, [indexPath, items](IndexRebuilder &rebuilder) {
        if constexpr (std::is_same_v<T, Channel>)
            rebuilder.rebuildChannels(indexPath, items);
        else if constexpr (std::is_same_v<T, Movie>)
            rebuilder.rebuildMovies(indexPath, items);
        else
            rebuilder.rebuildSeries(indexPath, items);
    });
}

void StorageService::scheduleRebuild(const QString &indexPath, std::function<void(IndexRebuilder &)> job)
{
    QMutexLocker lock(&m_rebuildMutex);
    // Without a rebuilder the job is dropped, not kept for a rebuilder installed later.
    if (!m_indexRebuilder) {
        qInfo().noquote() << "[Storage] no index rebuilder is installed;" << indexPath << "was not rebuilt";
        return;
    }
    // A newer catalogue replaces a rebuild that has not started yet, and
    // rebuilds of one file run one after another, so the index ends up
    // holding the catalogue saved last.
    m_pendingRebuilds.insert(indexPath, std::move(job));
    // A runner already working on this path will pick up the new job in its loop, so no second
    // runner is started.
    if (m_activeRebuilds.contains(indexPath))
        return;
    m_activeRebuilds.insert(indexPath);
    // A path is in m_activeRebuilds exactly while one runner for it is queued or running.
    m_rebuildPool.start([this, indexPath] { runRebuilds(indexPath); });
}

void StorageService::runRebuilds(const QString &indexPath)
{
    // For example, save A starts a runner. Saves B and then C arrive while A runs; C replaces B.
    // The runner then runs C, finds nothing pending and exits.
    for (;;) {
        std::function<void(IndexRebuilder &)> job;
        std::shared_ptr<IndexRebuilder> rebuilder;
        {
            QMutexLocker lock(&m_rebuildMutex);
            auto it = m_pendingRebuilds.find(indexPath);
            // The exit clears the active mark under the same lock that scheduleRebuild checks it
            // under, so a job that arrives is never left without a runner.
            if (it == m_pendingRebuilds.end() || !m_indexRebuilder) {
                m_pendingRebuilds.remove(indexPath);
                m_activeRebuilds.remove(indexPath);
                return;
            }
            job = std::move(it.value());
            m_pendingRebuilds.erase(it);
            // The copy keeps the rebuilder alive for the whole job, even if setIndexRebuilder
            // replaces it in the meantime.
            rebuilder = m_indexRebuilder;
        }
        // The directory may have been removed by clearAllCaches. The job is skipped, and the loop
        // goes on to the next pending job.
        if (!QFileInfo(indexPath).absoluteDir().exists()) {
            qInfo().noquote() << "[Storage] the cache directory of" << indexPath << "is gone; not rebuilt";
            continue;
        }
        // The job runs without the lock, so saves can queue newer jobs meanwhile. Errors are only
        // logged, and the loop continues.
        try {
            job(*rebuilder);
        } catch (const ZumliError &error) {
            qWarning().noquote() << "[Storage] index rebuild of" << indexPath << "failed:" << error.message();
        } catch (const std::exception &error) {
            qWarning().noquote() << "[Storage] index rebuild of" << indexPath << "failed:" << error.what();
        }
    }
}

bool StorageService::catalogueBelongsToActive()
{
    const auto active = currentPlaylist();
    // With no active playlist, nothing can contradict the cache, so it is accepted.
    if (!active)
        return true;
    const auto metadata = loadCacheMetadata();
    // Missing metadata is accepted too. Metadata that names another playlist hides the whole
    // cache.
    return !metadata || metadataBelongsTo(*metadata, *active);
}

void StorageService::saveLiveData(const QList<Channel> &channels, const QList<Category> &categories,
    const Playlist &playlist, bool rebuildIndex)
{
    saveCatalogue(TextBounds::bounded(channels), TextBounds::bounded(categories), playlist, rebuildIndex);
}

void StorageService::saveMovieData(const QList<Movie> &movies, const QList<Category> &categories,
    const Playlist &playlist, bool rebuildIndex)
{
    saveCatalogue(TextBounds::bounded(movies), TextBounds::bounded(categories), playlist, rebuildIndex);
}

void StorageService::saveSeriesData(const QList<Series> &series, const QList<Category> &categories,
    const Playlist &playlist, bool rebuildIndex)
{
    saveCatalogue(TextBounds::bounded(series), TextBounds::bounded(categories), playlist, rebuildIndex);
}

std::optional<QList<Category>> StorageService::loadCachedLiveCategories()
{
    if (!catalogueBelongsToActive())
        return std::nullopt;
    return loadCatalogueValue<Category>(kLegacyLiveCategories, kLiveCategoriesFile);
}

std::optional<QList<Category>> StorageService::loadCachedMovieCategories()
{
    if (!catalogueBelongsToActive())
        return std::nullopt;
    return loadCatalogueValue<Category>(kLegacyMovieCategories, kMovieCategoriesFile);
}

std::optional<QList<Category>> StorageService::loadCachedSeriesCategories()
{
    if (!catalogueBelongsToActive())
        return std::nullopt;
    return loadCatalogueValue<Category>(kLegacySeriesCategories, kSeriesCategoriesFile);
}

std::optional<StorageService::LiveCatalogue> StorageService::loadCachedLiveData()
{
    if (!catalogueBelongsToActive())
        return std::nullopt;
    // Both lists must load; a missing or undecodable one makes the whole catalogue none.
    auto channels = loadCatalogueValue<Channel>(kLegacyChannels, kChannelsFile);
    if (!channels)
        return std::nullopt;
    auto categories = loadCatalogueValue<Category>(kLegacyLiveCategories, kLiveCategoriesFile);
    if (!categories)
        return std::nullopt;
    return LiveCatalogue { std::move(*channels), std::move(*categories) };
}

std::optional<StorageService::MovieCatalogue> StorageService::loadCachedMovieData()
{
    if (!catalogueBelongsToActive())
        return std::nullopt;
    auto movies = loadCatalogueValue<Movie>(kLegacyMovies, kMoviesFile);
    if (!movies)
        return std::nullopt;
    auto categories = loadCatalogueValue<Category>(kLegacyMovieCategories, kMovieCategoriesFile);
    if (!categories)
        return std::nullopt;
    return MovieCatalogue { std::move(*movies), std::move(*categories) };
}

std::optional<StorageService::SeriesCatalogue> StorageService::loadCachedSeriesData()
{
    if (!catalogueBelongsToActive())
        return std::nullopt;
    auto series = loadCatalogueValue<Series>(kLegacySeries, kSeriesFile);
    if (!series)
        return std::nullopt;
    auto categories = loadCatalogueValue<Category>(kLegacySeriesCategories, kSeriesCategoriesFile);
    if (!categories)
        return std::nullopt;
    return SeriesCatalogue { std::move(*series), std::move(*categories) };
}

bool StorageService::isCacheValid(const Playlist &playlist)
{
    const auto metadata = loadCacheMetadata();
    if (!metadata || !metadataBelongsTo(*metadata, playlist))
        return false;
    // An interval setting with no length means the cache never goes stale.
    const auto interval = intervalSeconds(loadSettings().autoRefreshInterval);
    if (!interval)
        return true;
    // For example, with a 21600-second interval, a cache 5 hours old (18000000 ms) is still valid.
    return metadata->timestamp.msecsTo(now()) < *interval * 1000;
}

bool StorageService::shouldAutoRefresh(const Playlist &playlist)
{
    // The inverse of isCacheValid, except that without an interval no refresh is ever due.
    const auto interval = intervalSeconds(loadSettings().autoRefreshInterval);
    if (!interval)
        return false;
    const auto metadata = loadCacheMetadata();
    // Missing metadata, or metadata of another playlist, always calls for a refresh.
    if (!metadata || !metadataBelongsTo(*metadata, playlist))
        return true;
    return metadata->timestamp.msecsTo(now()) >= *interval * 1000;
}

std::optional<QString> StorageService::cacheAgeDescription()
{
    const auto metadata = loadCacheMetadata();
    if (!metadata)
        return std::nullopt;
    // The age in seconds. For example, 7530 seconds give 2 hours and trunc(330 / 60) = 5 minutes.
    const double age = static_cast<double>(metadata->timestamp.msecsTo(now())) / 1000.0;
    const auto hours = static_cast<qint64>(std::trunc(age / 3600.0));
    const auto minutes = static_cast<qint64>(std::trunc(std::fmod(age, 3600.0) / 60.0));
    const AppLanguage language = interfaceLanguage();
    const auto word = [language](LocalizedKey key) { return LocalizationManager::text(key, language); };
    // Less than a minute gives "just now". So does a negative age from a clock set back: -120
    // seconds give -2 minutes and 0 hours.
    if (minutes < 1 && hours < 1)
        return word(LocalizedKey::justNow);
    const QString ago = u' ' + word(LocalizedKey::agoWord);
    if (hours < 1)
        return QString::number(minutes) + u' ' + word(LocalizedKey::cacheAgeMinutesUnit) + ago;
    // "2 saat 5 dakika önce", "2h 5m ago": the English units stand close to their numbers.
    const QString gap = language == AppLanguage::turkish ? u" "_s : QString();
    // Minutes are always shown with the hours, even 0.
    return QString::number(hours) + gap + word(LocalizedKey::cacheAgeHourUnit) + u' ' + QString::number(minutes) + gap
        + word(LocalizedKey::cacheAgeMinuteUnit) + ago;
}

AppLanguage StorageService::interfaceLanguage() const
{
    // A given source always wins over the stored preference.
    if (m_language)
        return m_language();
    // Without a source: the language the interface keeps in these
    // preferences, else the one it would start in.
    if (const auto stored = m_preferences.string(QString::fromLatin1(LocalizationManager::languageKey))) {
        if (const auto language = fromRaw<AppLanguage>(*stored))
            return *language;
    }
    // Used when the stored language is missing or not a known value.
    return LocalizationManager::defaultLanguage(LocalizationManager::systemPreferredLanguages());
}

std::optional<StorageService::CacheSummary> StorageService::cacheSummary()
{
    const auto metadata = loadCacheMetadata();
    if (!metadata)
        return std::nullopt;
    return CacheSummary { metadata->channelsCount, metadata->moviesCount, metadata->seriesCount,
        metadata->timestamp };
}

void StorageService::clearAllCaches()
{
    // Only the active playlist's directory is removed. Other playlists' folders are left in place.
    if (const auto directory = cacheDirectory()) {
        {
            // Rebuilds that have not started would only write into a
            // directory that is going away.
            QMutexLocker lock(&m_rebuildMutex);
            const QString prefix = *directory + u'/';
            // Pending jobs for files in the directory are dropped. A job already running finishes,
            // and runRebuilds skips later jobs once the directory is gone.
            for (auto it = m_pendingRebuilds.begin(); it != m_pendingRebuilds.end();) {
                if (it.key().startsWith(prefix))
                    it = m_pendingRebuilds.erase(it);
                else
                    ++it;
            }
        }
        // Held during removal so that cacheDirectoryFor cannot create or migrate the folder at the
        // same time.
        QMutexLocker lock(&m_directoryMutex);
        if (!QDir(*directory).removeRecursively())
            qWarning().noquote() << "[Storage] could not remove the cache directory" << *directory;
    }
    // The legacy keys are app-wide and are removed whichever playlist is active.
    for (const char *key : { kLegacyChannels, kLegacyMovies, kLegacySeries, kLegacyLiveCategories,
             kLegacyMovieCategories, kLegacySeriesCategories, kLegacyMetadata })
        m_preferences.remove(QLatin1StringView(key));
}

// ---- TMDB id map ----

StorageService::TmdbMappings StorageService::loadTmdbMappingsLocked()
{
    // Decoded once and then served from memory. Members that fail to decode are missing from the
    // cache but stay in the stored bytes until the next save.
    if (!m_cachedTmdbMappings) {
        TmdbMappings mappings;
        if (const auto bytes = m_preferences.data(kTmdbMappings))
            mappings = decodeTmdbMappings(*bytes).value;
        m_cachedTmdbMappings = mappings;
    }
    return *m_cachedTmdbMappings;
}

void StorageService::saveTmdbMappingsLocked(const TmdbMappings &mappings)
{
    // The cache is replaced before the write, so reads see the new map even if encoding fails.
    m_cachedTmdbMappings = mappings;
    QJsonObject object;
    for (auto it = mappings.begin(); it != mappings.end(); ++it)
        object.insert(it.key(), it.value());
    // If the stored map has members that do not decode, its old bytes are kept aside before this
    // write drops them.
    writeGuarded(kTmdbMappings, compact(object),
        [](const QByteArray &bytes) { return decodeTmdbMappings(bytes).complete; });
}

StorageService::TmdbMappings StorageService::loadTmdbMappings()
{
    QMutexLocker lock(&m_mutex);
    return loadTmdbMappingsLocked();
}

void StorageService::saveTmdbMappings(const TmdbMappings &mappings)
{
    QMutexLocker lock(&m_mutex);
    saveTmdbMappingsLocked(mappings);
}

std::optional<QString> StorageService::tmdbMappingKey(TmdbKind kind, qint64 id) const
{
    // Without an active playlist, no mapping is read or written.
    const std::optional<Playlist> playlist = currentPlaylist();
    if (!playlist)
        return std::nullopt;
    const QString prefix = kind == TmdbKind::movie ? u"movie:"_s : u"series:"_s;
    // For example, "movie:42@" followed by the scope key, so each playlist maps its own ids.
    return prefix + QString::number(id) + u'@' + storageScopeKey(*playlist);
}

std::optional<qint64> StorageService::tmdbIdFor(TmdbKind kind, qint64 id)
{
    const std::optional<QString> key = tmdbMappingKey(kind, id);
    if (!key)
        return std::nullopt;
    const TmdbMappings mappings = loadTmdbMappings();
    const auto it = mappings.find(*key);
    return it == mappings.end() ? std::nullopt : std::optional<qint64>(*it);
}

void StorageService::changeTmdbId(TmdbKind kind, qint64 id, std::optional<qint64> tmdbId)
{
    const std::optional<QString> key = tmdbMappingKey(kind, id);
    if (!key)
        return;
    // The read, change and write happen under one lock, so two changes cannot lose each other's
    // entry.
    QMutexLocker lock(&m_mutex);
    TmdbMappings mappings = loadTmdbMappingsLocked();
    if (tmdbId)
        mappings.insert(*key, *tmdbId);
    else
        mappings.remove(*key);
    saveTmdbMappingsLocked(mappings);
}

std::optional<qint64> StorageService::tmdbIdForMovie(qint64 movieId)
{
    return tmdbIdFor(TmdbKind::movie, movieId);
}

std::optional<qint64> StorageService::tmdbIdForSeries(qint64 seriesId)
{
    return tmdbIdFor(TmdbKind::series, seriesId);
}

void StorageService::setTmdbIdForMovie(qint64 tmdbId, qint64 movieId)
{
    // The public setter takes the TMDB id first. The content id, which becomes the key, goes
    // second here.
    changeTmdbId(TmdbKind::movie, movieId, tmdbId);
}

void StorageService::setTmdbIdForSeries(qint64 tmdbId, qint64 seriesId)
{
    changeTmdbId(TmdbKind::series, seriesId, tmdbId);
}

void StorageService::removeTmdbIdForMovie(qint64 movieId)
{
    changeTmdbId(TmdbKind::movie, movieId, std::nullopt);
}

void StorageService::removeTmdbIdForSeries(qint64 seriesId)
{
    changeTmdbId(TmdbKind::series, seriesId, std::nullopt);
}

// ---- playlists ----

void StorageService::savePlaylists(const QList<Playlist> &playlists)
{
    QMutexLocker lock(&m_mutex);
    for (const Playlist &playlist : playlists) {
        // Only non-empty passwords are saved to the keychain. An empty one never clears an
        // existing keychain entry.
        if (!playlist.password.isEmpty())
            m_keychain.save(playlist.password, KeychainService::playlistAccount(playlist.id));
    }
    // The stored form: every field but the password.
    const auto bytes = encodeList(playlists, kPlaylists);
    // If any playlist fails to encode, nothing is written.
    if (!bytes)
        return;
    // Old bytes whose playlists do not all decode are kept aside before the rewrite replaces them.
    writeGuarded(kPlaylists, *bytes,
        [](const QByteArray &stored) { return decodeListLeniently<Playlist>(stored).complete; });
}

QList<Playlist> StorageService::loadPlaylists()
{
    QMutexLocker lock(&m_mutex);
    const auto bytes = m_preferences.data(kPlaylists);
    if (!bytes)
        return {};
    // Values of the older form carry the password; the stored form decodes
    // through the same reader with an empty one.
    auto decoded = decodeListLeniently<Playlist>(*bytes);
    // Bytes that are not a JSON array give an empty list and are left untouched.
    if (!decoded.parsed)
        return {};
    QList<Playlist> playlists = std::move(decoded.value);
    // Passwords still carried by values in the older form are moved into the keychain before the
    // rewrite.
    for (const Playlist &playlist : std::as_const(playlists)) {
        if (!playlist.password.isEmpty())
            m_keychain.save(playlist.password, KeychainService::playlistAccount(playlist.id));
    }
    // Rewrites the value without passwords (keeping undecodable bytes aside).
    savePlaylists(playlists);
    // The returned list gets its passwords back from the keychain. A non-empty keychain value
    // replaces whatever the stored value held.
    for (Playlist &playlist : playlists) {
        const auto password = m_keychain.load(KeychainService::playlistAccount(playlist.id));
        if (password && !password->isEmpty())
            playlist.password = *password;
    }
    return playlists;
}

void StorageService::setCurrentPlaylist(const std::optional<Playlist> &playlist)
{
    {
        QMutexLocker lock(&m_mutex);
        if (playlist) {
            if (!playlist->password.isEmpty())
                m_keychain.save(playlist->password, KeychainService::playlistAccount(playlist->id));
            try {
                // An encoding failure is logged, and the playlist in memory still changes below.
                m_preferences.setData(kCurrentPlaylist, compact(playlist->toJson()));
            } catch (const ZumliError &error) {
                qWarning().noquote() << "[Storage] could not encode the active playlist:" << error.message();
            }
        } else {
            m_preferences.remove(kCurrentPlaylist);
        }
        m_currentPlaylist = playlist;
        // The given playlist is taken as it is, so a deferred keychain read from start is
        // cancelled.
        m_passwordPending = false;
        // The next favourites, history and position reads come from the new
        // scope; a background read of the old one is dropped.
        m_cachedFavoriteChannels.reset();
        m_cachedFavoriteMovies.reset();
        m_cachedFavoriteSeries.reset();
        // A background personal-data read that is still running for the old playlist now has a
        // stale generation, and installPersonalData drops its result.
        ++m_personalGeneration;
        m_personalLoad.reset();
        m_cachedWatchHistoryKey.reset();
        m_cachedWatchHistory.reset();
        m_cachedWatchPositionsKey.reset();
        m_cachedWatchPositions.reset();
    }
    publish(&StorageService::currentPlaylistChanged);
    // Favourites and history readers are told to re-read, since the scope they read from has
    // changed.
    raise(m_favoritesVersion, &StorageService::favoritesVersionChanged);
    raise(m_historyVersion, &StorageService::historyVersionChanged);
}

std::optional<Playlist> StorageService::getCurrentPlaylist()
{
    // The preferences are read only when no playlist is in memory.
    if (auto playlist = currentPlaylist())
        return playlist;
    const auto loaded = loadCurrentPlaylist();
    assignCurrentPlaylist(loaded);
    return loaded;
}

std::optional<Playlist> StorageService::loadCurrentPlaylist()
{
    return readCurrentPlaylist(true);
}

std::optional<Playlist> StorageService::readCurrentPlaylist(bool withPassword)
{
    const auto bytes = m_preferences.data(kCurrentPlaylist);
    if (!bytes)
        return std::nullopt;
    std::optional<Playlist> playlist;
    try {
        // A value that does not decode is logged and gives none; it is left in the preferences.
        playlist = JsonReader::decodeObjectBytes<Playlist>(*bytes);
    } catch (const ZumliError &error) {
        qWarning().noquote() << "[Storage] the stored active playlist does not decode:" << error.message();
        return std::nullopt;
    }
    const QString account = KeychainService::playlistAccount(playlist->id);
    if (!playlist->password.isEmpty())
        m_keychain.save(playlist->password, account);
    // Rewrites the stored form (moving an older value's password out of it).
    setCurrentPlaylist(playlist);
    // The constructor's path: the keychain is only asked to prefetch, and the first
    // currentPlaylist call reads the password.
    if (!withPassword) {
        m_keychain.prefetch(account);
        return playlist;
    }
    // A non-empty keychain password replaces the empty one of the stored form.
    const auto password = m_keychain.load(account);
    if (password && !password->isEmpty())
        playlist->password = *password;
    return playlist;
}

void StorageService::deletePlaylistPassword(const QUuid &playlistId)
{
    m_keychain.remove(KeychainService::playlistAccount(playlistId));
}

// ---- favourites ----

namespace {

// Keeps `bytes` under `backup`, or under "<backup>.<stamp>" when another
// value is kept there; nothing when the same bytes are kept already. True
// when they were newly kept.
bool keepAside(Preferences &preferences, const QString &backup, const QByteArray &bytes, qint64 stamp)
{
    // The key list is read once. It serves both the duplicate check and the search for a free
    // backup name.
    const QStringList keys = preferences.keys();
    for (const QString &candidate : keys) {
        // If identical bytes are already kept under the backup or one of its stamped names,
        // nothing new is written and false is returned.
        if ((candidate == backup || isTimestampedBackup(candidate, backup))
            && preferences.data(candidate) == bytes)
            return false;
    }
    QString target = backup;
    // The first free name is used: the plain backup, then backup.stamp, backup.stamp+1 and so on.
    // For example, with "x.overlimit" and "x.overlimit.500" taken, stamp 500 gives
    // "x.overlimit.501".
    for (qint64 next = stamp; keys.contains(target); ++next)
        target = backup + u'.' + QString::number(next);
    preferences.setData(target, bytes);
    qWarning().noquote() << "[Storage] a stored list over its bound is kept whole under" << target;
    return true;
}

} // namespace

// The result of one background read, carried from the pool thread to installPersonalData.
struct StorageService::PersonalData
{
    // The scope the read was made for. Installing checks that it still matches the active
    // playlist.
    QString scope;
    // None means the list was not read here because it sits in an earlier place. Installing then
    // reads it through favoritesLocked, which moves it.
    std::optional<FavoritesCache<Channel>> channels;
    std::optional<FavoritesCache<Movie>> movies;
    std::optional<FavoritesCache<Series>> series;
    std::optional<QList<WatchHistoryItem>> history;
    // The bounded lists to store in place of values over their bound.
    QHash<QString, QByteArray> rewrites;
    // A bit set of the OverLimit kinds.
    int keptAside = 0; // OverLimit flags of values newly kept aside
};

QString StorageService::overLimitBackupKey(const QString &key)
{
    return key + u".overlimit"_s;
}

template<> std::optional<StorageService::FavoritesCache<Channel>> &StorageService::favoritesCache<Channel>()
{
    // These specialisations map each item type to its own cache member, so the templates reach the
    // right one.
    return m_cachedFavoriteChannels;
}

template<> std::optional<StorageService::FavoritesCache<Movie>> &StorageService::favoritesCache<Movie>()
{
    return m_cachedFavoriteMovies;
}

template<> std::optional<StorageService::FavoritesCache<Series>> &StorageService::favoritesCache<Series>()
{
    return m_cachedFavoriteSeries;
}

template<typename T>
StorageService::FavoritesCache<T> StorageService::boundFavorites(
    const QString &key, const QByteArray &bytes, bool &overLimit)
{
    FavoritesCache<T> cache;
    cache.key = key;
    // Undecodable elements are dropped; the rest keep their stored order.
    cache.items = decodeListLeniently<T>(bytes).value;
    // The first favoritesLimit entries are kept. overLimit tells the caller to keep the whole
    // stored value aside.
    overLimit = cache.items.size() > favoritesLimit;
    if (overLimit)
        cache.items.resize(favoritesLimit);
    // The id set makes isFavorite and the duplicate check in addFavorite lookups rather than
    // scans.
    cache.ids.reserve(cache.items.size());
    for (const T &item : std::as_const(cache.items))
        cache.ids.insert(item.id);
    return cache;
}

QList<WatchHistoryItem> StorageService::boundHistory(const QByteArray &bytes, bool &overLimit)
{
    QList<WatchHistoryItem> items = decodeListLeniently<WatchHistoryItem>(bytes).value;
    // Sorting before cutting drops the oldest entries. For example, three entries over the limit
    // means the three oldest are removed.
    sortNewestFirst(items);
    overLimit = items.size() > historyLimit;
    if (overLimit)
        items.resize(historyLimit);
    return items;
}

StorageService::PersonalData StorageService::readPersonalData(
    Preferences &preferences, const QString &scope, const QStringList &earlierScopes, qint64 stamp)
{
    // Runs on the personal pool without m_mutex. It touches only the preferences passed in and
    // static helpers.
    PersonalData data;
    data.scope = scope;
    // Nothing under the key nor where an earlier run kept it: an empty list.
    // A value in an earlier place is left to the store's own read, which
    // moves it.
    auto storedNowhere = [&](const QString &base) {
        // A value under the key's base with no scope also counts as stored: scopedData would move
        // it into the key.
        if (preferences.contains(base))
            return false;
        return std::none_of(earlierScopes.cbegin(), earlierScopes.cend(),
            [&](const QString &earlier) { return preferences.contains(base + u'_' + earlier); });
    };
    auto readFavorites = [&]<typename T>(const char *base, std::optional<FavoritesCache<T>> &out) {
        const QString key = QLatin1StringView(base) + u'_' + scope;
        const auto bytes = preferences.data(key);
        if (!bytes) {
            if (storedNowhere(QLatin1StringView(base)))
                out = FavoritesCache<T> { key, {}, {} };
            return;
        }
        bool overLimit = false;
        out = boundFavorites<T>(key, *bytes, overLimit);
        if (!overLimit)
            return;
        // The whole stored value is kept aside here, but the bounded rewrite only goes into
        // rewrites. It is written only if this list is installed.
        if (keepAside(preferences, overLimitBackupKey(key), *bytes, stamp))
            data.keptAside |= int(OverLimit::favorites);
        if (const auto bounded = encodeList(out->items, key))
            data.rewrites.insert(key, *bounded);
    };
    readFavorites(kFavoriteChannels, data.channels);
    readFavorites(kFavoriteMovies, data.movies);
    readFavorites(kFavoriteSeries, data.series);

    const QString historyKey = kWatchHistory + u'_' + scope;
    if (const auto bytes = preferences.data(historyKey)) {
        bool overLimit = false;
        data.history = boundHistory(*bytes, overLimit);
        if (overLimit) {
            if (keepAside(preferences, overLimitBackupKey(historyKey), *bytes, stamp))
                data.keptAside |= int(OverLimit::history);
            if (const auto bounded = encodeList(*data.history, historyKey))
                data.rewrites.insert(historyKey, *bounded);
        }
    } else if (storedNowhere(kWatchHistory)) {
        // With the value stored somewhere else, history is left none, and installing reads it
        // through readHistoryLocked.
        data.history = QList<WatchHistoryItem>();
    }
    return data;
}

bool StorageService::isPersonalDataLoaded() const
{
    QMutexLocker lock(&m_mutex);
    // With no active playlist there is nothing to load, so it counts as loaded.
    if (!m_currentPlaylist)
        return true;
    const QString scope = u'_' + storageScopeKey(*m_currentPlaylist);
    auto holds = [&](const auto &cache, const char *base) {
        return cache && cache->key == QLatin1StringView(base) + scope;
    };
    // All three favourites lists and the history must be cached for the active scope. Positions
    // are not part of the personal data.
    return holds(m_cachedFavoriteChannels, kFavoriteChannels)
        && holds(m_cachedFavoriteMovies, kFavoriteMovies) && holds(m_cachedFavoriteSeries, kFavoriteSeries)
        && m_cachedWatchHistory && m_cachedWatchHistoryKey == kWatchHistory + scope;
}

void StorageService::loadPersonalDataInBackground()
{
    QMutexLocker lock(&m_mutex);
    // Nothing starts without a playlist, while a load is in flight, or once everything is cached.
    if (!m_currentPlaylist || m_personalLoad || isPersonalDataLoaded())
        return;
    // setCurrentPlaylist also increments this counter, which lets installPersonalData recognise a
    // stale result.
    const quint64 generation = ++m_personalGeneration;
    const QString scope = storageScopeKey(*m_currentPlaylist);
    QStringList earlierScopes;
    if (const QString joined = joinedScopeKey(*m_currentPlaylist); joined != scope)
        earlierScopes.append(joined);
    // The read checks both older places only to tell "stored nowhere" from "stored elsewhere"; it
    // never reads or moves them.
    if (const auto earlier = readableEarlierScopeKey(*m_currentPlaylist))
        earlierScopes.append(*earlier);
    // Fixed at the start, so every backup name made by this read shares one stamp.
    const qint64 stamp = now().toMSecsSinceEpoch();
    // A raw pointer is safe to hand over because the destructor waits for the personal pool to
    // finish.
    Preferences *preferences = &m_preferences;
    QFuture<PersonalData> load
        = QtConcurrent::run(&m_personalPool, [preferences, scope, earlierScopes, stamp] {
              return readPersonalData(*preferences, scope, earlierScopes, stamp);
          });
    // Shared, so that settlePersonalData can wait on its own copy without holding the lock.
    m_personalLoad = std::make_shared<QFuture<PersonalData>>(load);
    // Installed on the store's thread once read, unless an operation waited
    // for it and installed it first.
    load.then(this, [this, generation](const PersonalData &) {
        QMutexLocker lock(&m_mutex);
        // Only the current load settles; a load replaced by a playlist change is ignored.
        const bool current = generation == m_personalGeneration && m_personalLoad;
        // settlePersonalData takes m_mutex itself, so the lock is released first.
        lock.unlock();
        if (current)
            settlePersonalData();
    });
}

void StorageService::settlePersonalData()
{
    std::shared_ptr<QFuture<PersonalData>> load;
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_mutex);
        // Every favourites and history operation calls this first. With a load in flight it blocks
        // until the read ends, so the operation never works on a half-installed state.
        load = m_personalLoad;
        generation = m_personalGeneration;
    }
    if (!load)
        return;
    // Never under the lock: the read takes none, but the caller may be
    // waited for by a thread holding it.
    load->waitForFinished();
    // Installing repeats the generation check under the lock, so a playlist change during the wait
    // discards this result.
    installPersonalData(generation, load->result());
}

void StorageService::installPersonalData(quint64 generation, PersonalData data)
{
    int told = 0;
    {
        QMutexLocker lock(&m_mutex);
        // Several waiters and the continuation may get here; the first to do so installs, and the
        // rest find m_personalLoad reset.
        if (generation != m_personalGeneration || !m_personalLoad)
            return;
        m_personalLoad.reset();
        // The read belongs to a playlist that is no longer active, so nothing is installed.
        if (!m_currentPlaylist || storageScopeKey(*m_currentPlaylist) != data.scope)
            return;
        // A list read or written since the read began is newer than it.
        QSet<QString> installed;
        auto install = [&]<typename T>(const char *base, std::optional<FavoritesCache<T>> &read) {
            const QString key = QLatin1StringView(base) + u'_' + data.scope;
            auto &cache = favoritesCache<T>();
            // A cache already holding this key was read or written since the load began, and is
            // kept.
            if (cache && cache->key == key)
                return;
            if (read) {
                cache = std::move(read);
                installed.insert(key);
            } else {
                // A list stored in an earlier place is read now, which moves it into its key.
                favoritesLocked<T>(base);
            }
        };
        install(kFavoriteChannels, data.channels);
        install(kFavoriteMovies, data.movies);
        install(kFavoriteSeries, data.series);
        const QString historyKey = kWatchHistory + u'_' + data.scope;
        // As with favourites, a history already cached for this key is newer and is kept.
        if (m_cachedWatchHistoryKey != historyKey || !m_cachedWatchHistory) {
            if (data.history) {
                m_cachedWatchHistoryKey = historyKey;
                m_cachedWatchHistory = std::move(data.history);
                installed.insert(historyKey);
            } else {
                readHistoryLocked(historyKey);
            }
        }
        // Bounded rewrites are written only for lists installed from this read. A list skipped as
        // newer keeps the value it has.
        for (auto it = data.rewrites.cbegin(); it != data.rewrites.cend(); ++it) {
            if (installed.contains(it.key()))
                m_preferences.setData(it.key(), it.value());
        }
        // Only kinds not yet noticed are announced. For example, keptAside {favorites, history}
        // with favorites already noticed announces history alone.
        told = data.keptAside & ~m_overLimitNotices;
        m_overLimitNotices |= data.keptAside;
    }
    // Both versions are raised even when nothing new was installed.
    raise(m_favoritesVersion, &StorageService::favoritesVersionChanged);
    raise(m_historyVersion, &StorageService::historyVersionChanged);
    if (told)
        publish(&StorageService::overLimitNoticeChanged);
}

bool StorageService::keepOverLimit(const QString &key, const QByteArray &bytes)
{
    // Uses the current time for the stamp of a new backup name.
    return keepAside(m_preferences, overLimitBackupKey(key), bytes, now().toMSecsSinceEpoch());
}

void StorageService::noteOverLimit(OverLimit kind)
{
    {
        QMutexLocker lock(&m_mutex);
        // Each kind is announced once until it is acknowledged.
        if (m_overLimitNotices & int(kind))
            return;
        m_overLimitNotices |= int(kind);
    }
    // Queued: the caller may hold the lock or be inside a change signal.
    QMetaObject::invokeMethod(
        this, [this] { publish(&StorageService::overLimitNoticeChanged); }, Qt::QueuedConnection);
}

bool StorageService::hasOverLimitNotice(OverLimit kind) const
{
    QMutexLocker lock(&m_mutex);
    return m_overLimitNotices & int(kind);
}

void StorageService::acknowledgeOverLimitNotice(OverLimit kind)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!(m_overLimitNotices & int(kind)))
            return;
        // Clearing the bit lets the next kept-aside value of this kind raise the notice again.
        m_overLimitNotices &= ~int(kind);
    }
    publish(&StorageService::overLimitNoticeChanged);
}

template<typename T>
const StorageService::FavoritesCache<T> *StorageService::favoritesLocked(const char *baseKey)
{
    // The caller holds m_mutex. The returned pointer points into the member cache and is valid
    // only until the next change of that cache.
    const QString base = QLatin1StringView(baseKey);
    const auto key = scopedKey(base);
    if (!key)
        return nullptr;
    auto &cache = favoritesCache<T>();
    // A cache for the same scoped key answers without touching the preferences.
    if (cache && cache->key == *key)
        return &*cache;
    FavoritesCache<T> read;
    read.key = *key;
    // Nothing stored anywhere gives an empty list, cached so later reads skip the preferences.
    if (const auto bytes = scopedData(*key, base)) {
        bool overLimit = false;
        read = boundFavorites<T>(*key, *bytes, overLimit);
        // An over-limit value read in the foreground is handled like the background case, but the
        // bounded list is written at once.
        if (overLimit) {
            if (keepOverLimit(*key, *bytes))
                noteOverLimit(OverLimit::favorites);
            if (const auto bounded = encodeList(read.items, *key))
                m_preferences.setData(*key, *bounded);
        }
    }
    cache = std::move(read);
    return &*cache;
}

template<typename T> QList<T> StorageService::readFavorites(const char *baseKey)
{
    // Settled before locking; settlePersonalData must not wait while m_mutex is held.
    settlePersonalData();
    QMutexLocker lock(&m_mutex);
    const FavoritesCache<T> *favorites = favoritesLocked<T>(baseKey);
    return favorites ? favorites->items : QList<T>();
}

template<typename T> void StorageService::writeFavoritesLocked(const QString &key, const QList<T> &items)
{
    const auto bytes = encodeList(items, key);
    // If encoding fails, neither the stored value nor the cache changes.
    if (!bytes)
        return;
    writeGuarded(
        key, *bytes, [](const QByteArray &stored) { return decodeListLeniently<T>(stored).complete; });
    FavoritesCache<T> cache;
    cache.key = key;
    cache.items = items;
    cache.ids.reserve(items.size());
    for (const T &item : items)
        cache.ids.insert(item.id);
    // The cache is replaced even when writeGuarded skipped equal bytes, which keeps it in step
    // with the stored value.
    favoritesCache<T>() = std::move(cache);
}

template<typename T> void StorageService::saveFavorites(const char *baseKey, const QList<T> &given)
{
    // Bounded before anything else, so both the kept-aside value and the stored value hold the
    // bounded text.
    const QList<T> items = TextBounds::bounded(given);
    settlePersonalData();
    {
        QMutexLocker lock(&m_mutex);
        const auto key = scopedKey(QLatin1StringView(baseKey));
        if (!key)
            return;
        // More than favoritesLimit items: the whole list is kept aside, and only its first
        // favoritesLimit items are stored.
        if (items.size() > favoritesLimit) {
            if (const auto whole = encodeList(items, *key); whole && keepOverLimit(*key, *whole))
                noteOverLimit(OverLimit::favorites);
            writeFavoritesLocked(*key, items.first(favoritesLimit));
        } else {
            writeFavoritesLocked(*key, items);
        }
    }
    raise(m_favoritesVersion, &StorageService::favoritesVersionChanged);
}

template<typename T>
bool StorageService::addFavorite(const char *baseKey, const T &given, AnalyticsContentType content)
{
    // Bounded on a copy before comparing, so the stored item matches what saveFavorites would
    // store.
    T item = given;
    TextBounds::bound(item);
    settlePersonalData();
    bool saved = false;
    {
        QMutexLocker lock(&m_mutex);
        if (const FavoritesCache<T> *favorites = favoritesLocked<T>(baseKey)) {
            // An item already present returns true without writing, a version change or a usage
            // event.
            if (favorites->ids.contains(item.id))
                return true;
            // A full list is refused. The lock is released before publishing, so slots emitted
            // directly run without m_mutex held.
            if (favorites->items.size() >= favoritesLimit) {
                qWarning().noquote() << "[Storage] a favourite was not added: the list holds"
                                     << favoritesLimit << "already";
                lock.unlock();
                publish(&StorageService::favoritesFull);
                return false;
            }
            const QString key = favorites->key;
            QList<T> items = favorites->items;
            items.append(item);
            writeFavoritesLocked(key, items);
            saved = true;
        }
    }
    // Only a real addition raises the version.
    if (saved)
        raise(m_favoritesVersion, &StorageService::favoritesVersionChanged);
    if (m_usageEvents)
        m_usageEvents(AnalyticsEvent::favoriteAdded(content));
    return true;
}

template<typename T> void StorageService::removeFavorite(const char *baseKey, const T &item)
{
    settlePersonalData();
    {
        QMutexLocker lock(&m_mutex);
        const FavoritesCache<T> *favorites = favoritesLocked<T>(baseKey);
        if (!favorites)
            return;
        const QString key = favorites->key;
        QList<T> items = favorites->items;
        // Every entry with that id is removed. Removing none still goes through the write, which
        // writeGuarded skips as unchanged bytes.
        items.removeIf([&](const T &other) { return other.id == item.id; });
        writeFavoritesLocked(key, items);
    }
    raise(m_favoritesVersion, &StorageService::favoritesVersionChanged);
}

template<typename T> bool StorageService::isFavorite(const char *baseKey, const T &item)
{
    settlePersonalData();
    QMutexLocker lock(&m_mutex);
    const FavoritesCache<T> *favorites = favoritesLocked<T>(baseKey);
    return favorites && favorites->ids.contains(item.id);
}

// The public favourites calls pass the type's base key; all the logic is in the templates above.
void StorageService::saveFavoriteChannels(const QList<Channel> &channels)
{
    saveFavorites(kFavoriteChannels, channels);
}

QList<Channel> StorageService::getFavoriteChannels()
{
    return readFavorites<Channel>(kFavoriteChannels);
}

bool StorageService::addFavoriteChannel(const Channel &channel)
{
    return addFavorite(kFavoriteChannels, channel, AnalyticsContentType::channel);
}

void StorageService::removeFavoriteChannel(const Channel &channel)
{
    removeFavorite(kFavoriteChannels, channel);
}

bool StorageService::isFavoriteChannel(const Channel &channel)
{
    return isFavorite(kFavoriteChannels, channel);
}

void StorageService::saveFavoriteMovies(const QList<Movie> &movies)
{
    saveFavorites(kFavoriteMovies, movies);
}

QList<Movie> StorageService::getFavoriteMovies()
{
    return readFavorites<Movie>(kFavoriteMovies);
}

bool StorageService::addFavoriteMovie(const Movie &movie)
{
    return addFavorite(kFavoriteMovies, movie, AnalyticsContentType::movie);
}

void StorageService::removeFavoriteMovie(const Movie &movie)
{
    removeFavorite(kFavoriteMovies, movie);
}

bool StorageService::isFavoriteMovie(const Movie &movie)
{
    return isFavorite(kFavoriteMovies, movie);
}

void StorageService::saveFavoriteSeries(const QList<Series> &series)
{
    saveFavorites(kFavoriteSeries, series);
}

QList<Series> StorageService::getFavoriteSeries()
{
    return readFavorites<Series>(kFavoriteSeries);
}

bool StorageService::addFavoriteSeries(const Series &series)
{
    return addFavorite(kFavoriteSeries, series, AnalyticsContentType::series);
}

void StorageService::removeFavoriteSeries(const Series &series)
{
    removeFavorite(kFavoriteSeries, series);
}

bool StorageService::isFavoriteSeries(const Series &series)
{
    return isFavorite(kFavoriteSeries, series);
}

// ---- watch history ----

QList<WatchHistoryItem> StorageService::readHistoryLocked(const QString &key)
{
    // A cached list for the same key is returned without touching the preferences.
    if (m_cachedWatchHistoryKey == key && m_cachedWatchHistory)
        return *m_cachedWatchHistory;
    QList<WatchHistoryItem> items;
    // scopedData checks the older places and moves the value into this key.
    if (const auto bytes = scopedData(key, kWatchHistory)) {
        bool overLimit = false;
        items = boundHistory(*bytes, overLimit);
        if (overLimit) {
            if (keepOverLimit(key, *bytes))
                noteOverLimit(OverLimit::history);
            if (const auto bounded = encodeList(items, key))
                m_preferences.setData(key, *bounded);
        }
    }
    // The cache is set even for an empty list, so the next read skips the preferences.
    m_cachedWatchHistoryKey = key;
    m_cachedWatchHistory = items;
    return items;
}

bool StorageService::writeHistoryLocked(const QString &key, QList<WatchHistoryItem> items)
{
    // Sorting here keeps the stored order newest first whatever order the caller passes. false
    // only means encoding failed.
    sortNewestFirst(items);
    const auto bytes = encodeList(items, key);
    if (!bytes)
        return false;
    writeGuarded(key, *bytes,
        [](const QByteArray &stored) { return decodeListLeniently<WatchHistoryItem>(stored).complete; });
    m_cachedWatchHistoryKey = key;
    m_cachedWatchHistory = std::move(items);
    return true;
}

void StorageService::saveWatchHistory(const QList<WatchHistoryItem> &items)
{
    settlePersonalData();
    {
        QMutexLocker lock(&m_mutex);
        const auto key = scopedKey(kWatchHistory);
        if (!key)
            return;
        QList<WatchHistoryItem> writable = items;
        // Entries with non-finite times are dropped, and titles are bounded before the limit is
        // applied.
        writable.removeIf([](const WatchHistoryItem &item) { return !acceptable(item); });
        for (WatchHistoryItem &item : writable)
            TextBounds::bound(item.title, TextBounds::nameLength);
        // More than historyLimit entries: sorted first so the whole list kept aside and the cut
        // agree on what is oldest.
        if (writable.size() > historyLimit) {
            sortNewestFirst(writable);
            if (const auto whole = encodeList(writable, *key); whole && keepOverLimit(*key, *whole))
                noteOverLimit(OverLimit::history);
            writable.resize(historyLimit);
        }
        if (!writeHistoryLocked(*key, std::move(writable)))
            return;
    }
    raise(m_historyVersion, &StorageService::historyVersionChanged);
}

QList<WatchHistoryItem> StorageService::getWatchHistory()
{
    settlePersonalData();
    QMutexLocker lock(&m_mutex);
    const auto key = scopedKey(kWatchHistory);
    if (!key)
        return {};
    return readHistoryLocked(*key);
}

void StorageService::addToWatchHistory(const WatchHistoryItem &item)
{
    // Checked before settling or locking, so a rejected entry costs nothing.
    if (!acceptable(item))
        return;
    settlePersonalData();
    {
        QMutexLocker lock(&m_mutex);
        const auto key = scopedKey(kWatchHistory);
        if (!key)
            return;
        QList<WatchHistoryItem> items = readHistoryLocked(*key);
        // An entry with the same id is replaced and moved to the front, so re-watching does not
        // create a duplicate.
        items.removeIf([&](const WatchHistoryItem &other) { return other.id == item.id; });
        items.prepend(item);
        TextBounds::bound(items.first().title, TextBounds::nameLength);
        // The cached list was within the limit, so at most one entry is too many; the last of the
        // newest-first list is dropped before the write sorts again.
        if (items.size() > historyLimit)
            items.resize(historyLimit);
        if (!writeHistoryLocked(*key, std::move(items)))
            return;
    }
    raise(m_historyVersion, &StorageService::historyVersionChanged);
}

void StorageService::removeFromWatchHistory(const WatchHistoryItem &item)
{
    settlePersonalData();
    bool positionRemoved = false;
    {
        QMutexLocker lock(&m_mutex);
        const auto key = scopedKey(kWatchHistory);
        // Both keys come from the same active playlist; without one, nothing changes.
        const auto positionsKey = scopedKey(kWatchPositions);
        if (!key || !positionsKey)
            return;
        QList<WatchHistoryItem> items = readHistoryLocked(*key);
        items.removeIf([&](const WatchHistoryItem &other) { return other.id == item.id; });
        writeHistoryLocked(*key, std::move(items));
        WatchPositions positions = readPositionsLocked(*positionsKey);
        // The position stored under the history item's id is removed with it, and written only if
        // one was there.
        if (positions.remove(item.id) > 0)
            positionRemoved = writePositionsLocked(*positionsKey, positions);
    }
    raise(m_historyVersion, &StorageService::historyVersionChanged);
    // historyVersion is raised a second time when a position was removed as well.
    if (positionRemoved)
        raise(m_historyVersion, &StorageService::historyVersionChanged);
}

void StorageService::clearWatchHistory()
{
    // Two separate saves, each of which raises historyVersion.
    saveWatchHistory({});
    saveWatchPositions({});
}

// ---- settings ----

void StorageService::saveSettings(const AppSettings &settings)
{
    try {
        // The decoded-settings cache is not touched; loadSettings compares the stored bytes and
        // decodes a changed value again.
        m_preferences.setData(kSettings, compact(settings.toJson()));
    } catch (const ZumliError &error) {
        qWarning().noquote() << "[Storage] could not encode the settings:" << error.message();
    }
}

AppSettings StorageService::loadSettings()
{
    const auto bytes = m_preferences.data(kSettings);
    if (!bytes)
        return {};
    {
        QMutexLocker lock(&m_settingsMutex);
        // The cache is keyed by the raw bytes, so any write by another path is picked up.
        if (m_decodedSettings && m_decodedSettingsBytes == *bytes)
            return *m_decodedSettings;
    }
    const auto document = parseJson(*bytes);
    // Bytes that are not a JSON object give the defaults and are not cached.
    if (!document || !document->isObject())
        return {};
    AppSettings settings = AppSettings::fromJson(document->object());
    // Parental control always locks the launch too.
    if (settings.parentControlEnabled && !settings.parentLockOnLaunch) {
        // The corrected settings are written back. Their bytes differ from the cached ones, so the
        // next load decodes them again.
        settings.parentLockOnLaunch = true;
        saveSettings(settings);
    }
    QMutexLocker lock(&m_settingsMutex);
    m_decodedSettingsBytes = *bytes;
    m_decodedSettings = settings;
    return settings;
}

// ---- category sets ----

StorageService::CategorySets StorageService::loadCategorySets(const char *key)
{
    // Read from the preferences on every call. The set caches serve only the lookups.
    const auto bytes = m_preferences.data(QLatin1StringView(key));
    if (!bytes)
        return {};
    return decodeCategorySets(*bytes).value;
}

void StorageService::saveCategorySets(const char *key, CategoryCache &cache, const CategorySets &sets)
{
    {
        QMutexLocker lock(&m_mutex);
        // Old bytes with undecodable members are kept aside before the new sets replace them.
        writeGuarded(QLatin1StringView(key), encodeCategorySets(sets),
            [](const QByteArray &stored) { return decodeCategorySets(stored).complete; });
        // Replaced under the same lock as the write, so lookups never see a cache out of step with
        // the stored value.
        cache = toSets(sets);
    }
    raise(m_categoriesVersion, &StorageService::categoriesVersionChanged);
}

bool StorageService::categoryContains(
    const char *key, CategoryCache &cache, const QString &categoryId, const QString &groupKey)
{
    QMutexLocker lock(&m_mutex);
    // Filled on the first lookup; saves and toggles keep it current after that.
    if (!cache)
        cache = toSets(loadCategorySets(key));
    // An unknown group holds no categories.
    const auto it = cache->constFind(groupKey);
    return it != cache->cend() && it->contains(categoryId);
}

void StorageService::toggleCategory(
    const char *key, CategoryCache &cache, const QString &categoryId, const QString &groupKey)
{
    CategorySets sets;
    {
        QMutexLocker lock(&m_mutex);
        // The toggle starts from the stored value, not the cache. sets[groupKey] creates an empty
        // list for a new group.
        sets = loadCategorySets(key);
        QStringList &ids = sets[groupKey];
        // For example, group {"3","5"} becomes {"3"} when "5" is toggled and {"3","5","9"} when
        // "9" is. removeAll also drops duplicate ids.
        if (ids.contains(categoryId))
            ids.removeAll(categoryId);
        else
            ids.append(categoryId);
        writeGuarded(QLatin1StringView(key), encodeCategorySets(sets),
            [](const QByteArray &stored) { return decodeCategorySets(stored).complete; });
        cache = toSets(sets);
    }
    raise(m_categoriesVersion, &StorageService::categoriesVersionChanged);
}

void StorageService::saveHiddenCategories(const CategorySets &sets)
{
    saveCategorySets(kHiddenCategories, m_cachedHiddenCategories, sets);
}

StorageService::CategorySets StorageService::loadHiddenCategories()
{
    return loadCategorySets(kHiddenCategories);
}

void StorageService::saveFavoriteCategories(const CategorySets &sets)
{
    saveCategorySets(kFavoriteCategories, m_cachedFavoriteCategories, sets);
}

StorageService::CategorySets StorageService::loadFavoriteCategories()
{
    return loadCategorySets(kFavoriteCategories);
}

bool StorageService::isCategoryHidden(const QString &categoryId, const QString &groupKey)
{
    return categoryContains(kHiddenCategories, m_cachedHiddenCategories, categoryId, groupKey);
}

bool StorageService::isCategoryFavorite(const QString &categoryId, const QString &groupKey)
{
    return categoryContains(kFavoriteCategories, m_cachedFavoriteCategories, categoryId, groupKey);
}

QList<Category> StorageService::sortCategoriesFavoritesFirst(
    const QList<Category> &categories, const QString &groupKey)
{
    // Only the favourite ids are copied out, so the sort runs without the lock.
    QSet<QString> favorites;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_cachedFavoriteCategories)
            m_cachedFavoriteCategories = toSets(loadCategorySets(kFavoriteCategories));
        favorites = m_cachedFavoriteCategories->value(groupKey);
    }
    if (favorites.isEmpty())
        return categories;
    QList<Category> first;
    QList<Category> rest;
    // Each part keeps the input order. For example, [A, B, C] with C a favourite gives [C, A, B].
    for (const Category &category : categories)
        (favorites.contains(category.categoryId) ? first : rest).append(category);
    return first + rest;
}

void StorageService::toggleCategoryHidden(const QString &categoryId, const QString &groupKey)
{
    toggleCategory(kHiddenCategories, m_cachedHiddenCategories, categoryId, groupKey);
}

void StorageService::toggleCategoryFavorite(const QString &categoryId, const QString &groupKey)
{
    toggleCategory(kFavoriteCategories, m_cachedFavoriteCategories, categoryId, groupKey);
}

void StorageService::saveLockedCategories(const CategorySets &sets)
{
    saveCategorySets(kLockedCategories, m_cachedLockedCategories, sets);
}

StorageService::CategorySets StorageService::loadLockedCategories()
{
    return loadCategorySets(kLockedCategories);
}

bool StorageService::isCategoryLocked(const QString &categoryId, const QString &groupKey)
{
    return categoryContains(kLockedCategories, m_cachedLockedCategories, categoryId, groupKey);
}

void StorageService::toggleCategoryLocked(const QString &categoryId, const QString &groupKey)
{
    toggleCategory(kLockedCategories, m_cachedLockedCategories, categoryId, groupKey);
}

// ---- resume positions ----

QString StorageService::moviePositionKey(const Movie &movie)
{
    // Keyed by stream id, so one movie's position is found in any category listing.
    return u"movie_"_s + QString::number(movie.streamId);
}

QString StorageService::episodePositionKey(qint64 seriesId, qint64 season, qint64 episode)
{
    // For example, (12, 1, 3) gives "episode_12_1_3".
    return u"episode_%1_%2_%3"_s.arg(seriesId).arg(season).arg(episode);
}

QString StorageService::channelPositionKey(const Channel &channel)
{
    // A channel without a stream id falls back to its own id.
    return u"channel_"_s + (channel.streamId ? QString::number(*channel.streamId) : channel.id);
}

StorageService::WatchPositions StorageService::readPositionsLocked(const QString &key)
{
    if (m_cachedWatchPositionsKey == key && m_cachedWatchPositions)
        return *m_cachedWatchPositions;
    WatchPositions positions;
    // Members that do not decode are dropped from the cached map; the stored bytes keep them until
    // the next write.
    if (const auto bytes = scopedData(key, kWatchPositions))
        positions = decodePositions(*bytes).value;
    m_cachedWatchPositionsKey = key;
    m_cachedWatchPositions = positions;
    return positions;
}

bool StorageService::writePositionsLocked(const QString &key, const WatchPositions &positions)
{
    const auto bytes = encodePositions(positions);
    if (!bytes)
        return false;
    // Old bytes that do not fully decode are kept aside before this write drops their bad members.
    writeGuarded(key, *bytes, [](const QByteArray &stored) { return decodePositions(stored).complete; });
    m_cachedWatchPositionsKey = key;
    m_cachedWatchPositions = positions;
    return true;
}

bool StorageService::changePositions(const std::function<bool(WatchPositions &)> &change)
{
    {
        QMutexLocker lock(&m_mutex);
        // Without an active playlist, nothing is read, written or published.
        const auto key = scopedKey(kWatchPositions);
        if (!key)
            return false;
        WatchPositions positions = readPositionsLocked(*key);
        // A change that returns false writes nothing and raises no version.
        if (!change(positions) || !writePositionsLocked(*key, positions))
            return false;
    }
    // Position changes are announced through the history version; there is no version of their
    // own.
    raise(m_historyVersion, &StorageService::historyVersionChanged);
    return true;
}

StorageService::WatchPositions StorageService::loadWatchPositions()
{
    QMutexLocker lock(&m_mutex);
    const auto key = scopedKey(kWatchPositions);
    if (!key)
        return {};
    return readPositionsLocked(*key);
}

void StorageService::saveWatchPositions(const WatchPositions &positions)
{
    changePositions([&](WatchPositions &stored) {
        stored = positions;
        // The map is replaced whole. Entries with non-finite times are dropped, so they never make
        // a later write fail.
        stored.removeIf([](const WatchPositions::iterator &it) { return !acceptable(it.value()); });
        return true;
    });
}

void StorageService::savePosition(const QString &key, double position, std::optional<double> duration)
{
    // Stamped with now(), which pruneOldWatchPositions later compares against.
    const WatchPosition record { key, position, duration, now() };
    if (!acceptable(record))
        return;
    changePositions([&](WatchPositions &positions) {
        positions.insert(key, record);
        return true;
    });
}

std::optional<WatchPosition> StorageService::positionFor(const QString &key)
{
    const WatchPositions positions = loadWatchPositions();
    const auto it = positions.find(key);
    if (it == positions.end())
        return std::nullopt;
    return *it;
}

void StorageService::removeWatchPosition(const QString &key)
{
    // Removing an absent key returns false, so nothing is written or announced.
    changePositions([&](WatchPositions &positions) { return positions.remove(key) > 0; });
}

void StorageService::removeEpisodePositions(const QString &seriesId)
{
    // The trailing '_' keeps series 12 from matching the positions of series 123.
    const QString prefix = u"episode_"_s + seriesId + u'_';
    changePositions([&](WatchPositions &positions) {
        bool removed = false;
        for (auto it = positions.begin(); it != positions.end();) {
            if (it.key().startsWith(prefix)) {
                it = positions.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    });
}

void StorageService::saveMoviePosition(const Movie &movie, double position, std::optional<double> duration)
{
    savePosition(moviePositionKey(movie), position, duration);
}

std::optional<double> StorageService::moviePosition(const Movie &movie)
{
    const auto record = positionFor(moviePositionKey(movie));
    return record ? std::optional<double>(record->position) : std::nullopt;
}

std::optional<double> StorageService::movieDuration(const Movie &movie)
{
    const auto record = positionFor(moviePositionKey(movie));
    return record ? record->duration : std::nullopt;
}

std::optional<std::pair<double, double>> StorageService::movieProgress(const Movie &movie)
{
    const auto record = positionFor(moviePositionKey(movie));
    if (!record || !record->duration)
        return std::nullopt;
    return std::pair(record->position, *record->duration);
}

void StorageService::removeMoviePosition(const Movie &movie)
{
    const QString key = moviePositionKey(movie);
    changePositions([&](WatchPositions &positions) {
        // Returns true even when the key was absent, so it always writes and raises
        // historyVersion.
        positions.remove(key);
        return true;
    });
}

void StorageService::saveEpisodePosition(
    qint64 seriesId, qint64 season, qint64 episode, double position, std::optional<double> duration)
{
    savePosition(episodePositionKey(seriesId, season, episode), position, duration);
}

std::optional<double> StorageService::episodePosition(qint64 seriesId, qint64 season, qint64 episode)
{
    const auto record = positionFor(episodePositionKey(seriesId, season, episode));
    return record ? std::optional<double>(record->position) : std::nullopt;
}

std::optional<double> StorageService::episodeDuration(qint64 seriesId, qint64 season, qint64 episode)
{
    const auto record = positionFor(episodePositionKey(seriesId, season, episode));
    return record ? record->duration : std::nullopt;
}

std::optional<std::pair<double, double>> StorageService::episodeProgress(
    qint64 seriesId, qint64 season, qint64 episode)
{
    const auto record = positionFor(episodePositionKey(seriesId, season, episode));
    if (!record || !record->duration)
        return std::nullopt;
    return std::pair(record->position, *record->duration);
}

void StorageService::removeEpisodePosition(qint64 seriesId, qint64 season, qint64 episode)
{
    const QString key = episodePositionKey(seriesId, season, episode);
    changePositions([&](WatchPositions &positions) {
        positions.remove(key);
        return true;
    });
}

void StorageService::saveChannelPosition(
    const Channel &channel, double position, std::optional<double> duration)
{
    savePosition(channelPositionKey(channel), position, duration);
}

std::optional<double> StorageService::channelPosition(const Channel &channel)
{
    const auto record = positionFor(channelPositionKey(channel));
    return record ? std::optional<double>(record->position) : std::nullopt;
}

void StorageService::pruneOldWatchPositions()
{
    // Only entries updated after the cutoff survive. An entry updated exactly the lifetime ago is
    // dropped.
    const QDateTime cutoff = now().addSecs(-kPositionLifetimeSeconds);
    changePositions([&](WatchPositions &positions) {
        for (auto it = positions.begin(); it != positions.end();) {
            if (it.value().updatedAt > cutoff)
                ++it;
            else
                it = positions.erase(it);
        }
        return true;
    });
}

void StorageService::clearWatchPositions()
{
    saveWatchPositions({});
}

// ---- programme guide and removal ----

void StorageService::markEPGRefreshed()
{
    // Seconds since 1970 with the milliseconds as the fraction.
    m_preferences.setNumber(kEpgLastRefresh, secondsSince1970(now()));
}

bool StorageService::needsEPGRefresh()
{
    const double stamp = m_preferences.number(kEpgLastRefresh).value_or(0);
    // A missing, zero, negative or NaN stamp fails the comparison and asks for a refresh.
    if (!(stamp > 0))
        return true;
    return secondsSince1970(now()) - stamp >= kEpgRefreshSeconds;
}

bool StorageService::isEPGAutoUpdateEnabled()
{
    return loadSettings().epgAutoUpdate;
}

QList<EPGItem> StorageService::filterEPGByRetention(const QList<EPGItem> &items)
{
    const double days = static_cast<double>(loadSettings().epgRetentionDays);
    // For example, 2 retention days give a cutoff 172800 seconds before now.
    const double cutoff = secondsSince1970(now()) + days * -24.0 * 60.0 * 60.0;
    // Written as a negated comparison, so an item with a NaN end time also counts as ended.
    const auto ended = [cutoff](const EPGItem &item) { return !(item.endTimestamp > cutoff); };
    // Usually nothing is dropped: the list is then handed back as it is
    // (shared, not copied entry by entry).
    const auto firstEnded = std::find_if(items.cbegin(), items.cend(), ended);
    // Returned when nothing has ended.
    if (firstEnded == items.cend())
        return items;
    QList<EPGItem> kept;
    // At least one item is dropped, so size minus one is an upper bound.
    kept.reserve(items.size() - 1);
    // The items before the first ended one are all kept as they are.
    kept.append(items.cbegin(), firstEnded);
    for (auto it = firstEnded + 1; it != items.cend(); ++it) {
        if (!ended(*it))
            kept.append(*it);
    }
    return kept;
}

void StorageService::deletePlaylistData(const Playlist &playlist)
{
    // A background read that is in flight is installed now and forgotten below, instead of being
    // installed after the removal.
    settlePersonalData();
    // The keychain entry is removed whether or not the playlist is active.
    m_keychain.remove(KeychainService::playlistAccount(playlist.id));
    const QString scope = storageScopeKey(playlist);
    const QString historyKey = kWatchHistory + u'_' + scope;
    const QString positionsKey = kWatchPositions + u'_' + scope;
    const QStringList keys { QLatin1StringView(kFavoriteChannels) + u'_' + scope,
        QLatin1StringView(kFavoriteMovies) + u'_' + scope, QLatin1StringView(kFavoriteSeries) + u'_' + scope,
        historyKey, positionsKey };
    {
        QMutexLocker lock(&m_mutex);
        // Listed once before any removal; backups are matched against this snapshot.
        const QStringList stored = m_preferences.keys();
        for (const QString &key : keys) {
            m_preferences.remove(key);
            // Values kept aside belong to the playlist as well.
            for (const QString &backup : { undecodableBackupKey(key), overLimitBackupKey(key) }) {
                // Both the plain backup names and their stamped variants belong to this playlist
                // and are removed.
                for (const QString &candidate : stored) {
                    if (candidate == backup || isTimestampedBackup(candidate, backup))
                        m_preferences.remove(candidate);
                }
            }
        }
        // Only caches that hold this playlist's keys are dropped; the active playlist's caches
        // stay when another playlist is deleted.
        auto forget = [&](auto &cache) {
            if (cache && keys.contains(cache->key))
                cache.reset();
        };
        forget(m_cachedFavoriteChannels);
        forget(m_cachedFavoriteMovies);
        forget(m_cachedFavoriteSeries);
        // Forget the removed values in memory too, so that a later save
        // cannot write them back.
        if (m_cachedWatchHistoryKey == historyKey) {
            // The history cache is dropped together with its key.
            m_cachedWatchHistoryKey.reset();
            m_cachedWatchHistory.reset();
        }
        if (m_cachedWatchPositionsKey == positionsKey) {
            m_cachedWatchPositionsKey.reset();
            m_cachedWatchPositions.reset();
        }
    }
    raise(m_favoritesVersion, &StorageService::favoritesVersionChanged);
    raise(m_historyVersion, &StorageService::historyVersionChanged);
    const auto active = currentPlaylist();
    // clearAllCaches removes the active playlist's directory, so it runs only when the deleted
    // playlist is the active one.
    if (active && storageScopeKey(*active) == scope)
        clearAllCaches();
}
