/*
 * Drives the add-playlist form: the setters keep five text fields and a type, and re-announce
 * validity only when it flips. Saving an Xtream account builds the playlist at once, while an M3U
 * link goes through an asynchronous import. The import first tries the link as a panel account,
 * then downloads and parses it, and stores its channels on a worker thread. Both paths end in
 * finish, which passes the playlist to the save action and closes the sheet only if that action
 * stored it. Each import carries a generation number, and stopImport bumps it so a stale coroutine
 * returns without touching state.
 */
#include "AddPlaylistSheetController.h"

#include "PlaylistFormRules.h"
#include "shared/model/ZumliError.h"
#include "shared/persistence/StorageService.h"
#include "shared/providers/M3UAutoUpgrade.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/M3UTransferError.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/Analytics.h"
#include "shared/services/AnalyticsFailReasons.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/ErrorText.h"
#include "shared/services/URLError.h"

#include <QFuture>
#include <QJSEngine>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {

QString describe(const std::exception_ptr &error)
{
    // Error text always follows the interface language current at the moment of failure, not the
    // one at the start of the import.
    return ErrorText::describe(error, LocalizationManager::shared().currentLanguage());
}

// A link that cannot be downloaded at all: not a strict address with a host.
bool formsAddress(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

} // namespace

// Delegates to the full constructor with the shared services, and passes empty factory and clock
// so the defaults below are chosen.
AddPlaylistSheetController::AddPlaylistSheetController(QObject *parent)
    : AddPlaylistSheetController(
        StorageService::shared(), M3UParserService::shared(), Analytics::shared(), {}, {}, parent)
{ }

AddPlaylistSheetController::AddPlaylistSheetController(StorageService &storage, M3UParserService &parser,
    Analytics &analytics, ClientFactory makeProbeClient, Clock clock, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_parser(parser)
    , m_analytics(analytics)
    , m_makeProbeClient(makeProbeClient ? std::move(makeProbeClient)
                                        : ClientFactory([] { return std::make_unique<XtreamAPIService>(); }))
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{ }

AddPlaylistSheetController::~AddPlaylistSheetController()
{
    // Bumps the generation so an import still suspended in an await finds itself outdated when it
    // resumes.
    stopImport();
}

void AddPlaylistSheetController::setName(const QString &value)
{
    setField(m_name, value);
}

void AddPlaylistSheetController::setServerURL(const QString &value)
{
    setField(m_serverURL, value);
}

void AddPlaylistSheetController::setUsername(const QString &value)
{
    setField(m_username, value);
}

void AddPlaylistSheetController::setPassword(const QString &value)
{
    setField(m_password, value);
}

void AddPlaylistSheetController::setM3uURL(const QString &value)
{
    setField(m_m3uURL, value);
}

void AddPlaylistSheetController::setField(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit formChanged();
    // Validity can change only when a field changes, so it is rechecked only on a real edit.
    announceValidity();
}

void AddPlaylistSheetController::announceValidity()
{
    const bool valid = isFormValid();
    // m_lastValidity starts false, so the first edit that completes the form emits
    // validityChanged, and further edits that keep it valid emit nothing.
    if (valid == m_lastValidity)
        return;
    m_lastValidity = valid;
    emit validityChanged();
}

bool AddPlaylistSheetController::isFormValid() const
{
    if (m_type == PlaylistType::xtreamCodes)
        return PlaylistFormRules::isXtreamFormComplete(m_name, m_serverURL, m_username, m_password);
    return PlaylistFormRules::isM3UFormComplete(m_name, m_m3uURL);
}

void AddPlaylistSheetController::selectType(const QString &type)
{
    // Text that names no known type is ignored entirely: no error is cleared and no event is
    // tracked.
    if (const std::optional<PlaylistType> parsed = fromRaw<PlaylistType>(type))
        selectType(*parsed);
}

void AddPlaylistSheetController::selectType(PlaylistType type)
{
    if (type != m_type) {
        m_type = type;
        emit selectedTypeChanged();
        announceValidity();
    }
    // This runs even when the type is unchanged, so tapping the shown type still clears a stale
    // error and is reported.
    setError(std::nullopt);
    m_analytics.track(AnalyticsEvent::playlistTypeSelected(analyticsPlaylistType(type)));
}

void AddPlaylistSheetController::save()
{
    // A second tap while an import runs, or a tap on an incomplete form, does nothing.
    if (m_isLoading || !isFormValid())
        return;
    if (m_type == PlaylistType::xtreamCodes)
        saveAccount();
    else
        startImport();
}

void AddPlaylistSheetController::cancel()
{
    stopImport();
    emit dismissRequested();
}

void AddPlaylistSheetController::reset()
{
    // The import is stopped first, so it cannot hand a playlist over after the form has been
    // cleared.
    stopImport();
    m_name.clear();
    m_serverURL.clear();
    m_username.clear();
    m_password.clear();
    m_m3uURL.clear();
    // Emitted unconditionally, because the five fields are cleared without comparing them.
    emit formChanged();
    if (m_type != PlaylistType::xtreamCodes) {
        m_type = PlaylistType::xtreamCodes;
        emit selectedTypeChanged();
    }
    setError(std::nullopt);
    announceValidity();
}

void AddPlaylistSheetController::stopImport()
{
    // The running import finds its generation outdated and ends quietly.
    ++m_generation;
    // Signals the token of the running parse, then installs a fresh source, because a stopped
    // source cannot be reused and the next import needs an unstopped token.
    m_stop.request_stop();
    m_stop = std::stop_source();
    setLoading(false);
}

void AddPlaylistSheetController::saveAccount()
{
    m_analytics.track(AnalyticsEvent::playlistAddAttempt(AnalyticsPlaylistType::xtreamAPI));
    Playlist playlist = makePlaylist(PlaylistType::xtreamCodes);
    playlist.serverURL = PlaylistFormRules::trimmed(m_serverURL);
    playlist.username = PlaylistFormRules::trimmed(m_username);
    // The password is kept exactly as typed, while the server and username are trimmed.
    playlist.password = m_password;
    finish(playlist, AnalyticsPlaylistType::xtreamAPI, 0, 0, 0);
}

void AddPlaylistSheetController::startImport()
{
    m_analytics.track(AnalyticsEvent::playlistAddAttempt(AnalyticsPlaylistType::m3u));
    const QString link = PlaylistFormRules::normalisedM3ULink(m_m3uURL);
    // An unusable link fails here with no loading state, and is reported as an invalid URL.
    if (!formsAddress(link)) {
        setError(LocalizationManager::shared().string(LocalizedKey::invalidM3ULink));
        m_analytics.track(AnalyticsEvent::playlistAddFailed(
            AnalyticsPlaylistType::m3u, AnalyticsAddFailReason::invalidURL));
        return;
    }
    setLoading(true);
    setError(std::nullopt);
    // The new generation is passed in and compared after each await. The coroutine starts when
    // called, so dropping the returned task does not cancel it.
    QCoro::Task<> task = runImport(link, ++m_generation);
    Q_UNUSED(task);
}

void AddPlaylistSheetController::releaseOffMainThread(M3UPlaylistData catalogue)
{
    // The task, and the catalogue with it, is deleted on the worker.
    (void)QtConcurrent::run([dropped = std::move(catalogue)] { Q_UNUSED(dropped); });
}

QCoro::Task<> AddPlaylistSheetController::runImport(QString link, quint64 generation)
{
    // Both are taken before the first suspension: self detects a destroyed controller, and the
    // token belongs to the stop source current at launch.
    QPointer<AddPlaylistSheetController> self(this);
    const std::stop_token stop = m_stop.get_token();
    M3UParserService &parser = m_parser;

    if (const std::optional<M3UAutoUpgrade::Detection> detection = M3UAutoUpgrade::detect(link)) {
        // The probe client lives in the coroutine frame until the upgrade attempt has been
        // awaited.
        std::unique_ptr<XtreamAPIService> probe = m_makeProbeClient();
        QCoro::Task<bool> upgrade = M3UAutoUpgrade::attemptUpgrade(*detection, *probe);
        const bool upgraded = co_await upgrade;
        // Checked after every await: a cancel or reset in the meantime, or the controller's
        // destruction, ends the import silently.
        if (!self || !isCurrent(generation))
            co_return;
        // A "get.php" link whose account answers is stored as an Xtream playlist with the detected
        // base URL and credentials, and the download is skipped.
        if (upgraded) {
            Playlist playlist = makePlaylist(PlaylistType::xtreamCodes);
            playlist.serverURL = detection->baseURL;
            playlist.username = detection->username;
            playlist.password = detection->password;
            finish(playlist, AnalyticsPlaylistType::xtreamAPI, 0, 0, 0);
            co_return;
        }
    }

    std::optional<M3UPlaylistData> data;
    std::exception_ptr failure;
    try {
        QCoro::Task<M3UPlaylistData> parse = parser.parsePlaylist(QUrl(link), stop);
        // A thrown failure is caught and kept, so the staleness check below runs before any error
        // is shown.
        data = co_await parse;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(generation)) {
        // A stale import may still hold a large catalogue, so it is freed on a worker instead of
        // on the main thread.
        if (data)
            releaseOffMainThread(std::move(*data));
        co_return;
    }
    // An empty result without an exception is also a failure; failReason then gives unknown.
    if (failure || !data) {
        const AnalyticsAddFailReason reason = failReason(failure);
        setLoading(false);
        setError(describe(failure));
        m_analytics.track(AnalyticsEvent::playlistAddFailed(AnalyticsPlaylistType::m3u, reason));
        co_return;
    }

    // The name as it reads now: it may have been edited during the download.
    Playlist playlist = makePlaylist(PlaylistType::m3u);
    playlist.m3uURL = link;
    // Encoding a large catalogue takes a while, and so does freeing it: both
    // off the main thread (the worker holds the last copy).
    const qint64 channelCount = data->channels.size();
    const qint64 movieCount = data->movies.size();
    const qint64 seriesCount = data->series.size();
    StorageService *storage = &m_storage;
    // The lambda holds its own copy of the playlist and sole ownership of the catalogue, which is
    // destroyed on the worker after saving.
    QFuture<void> saving = QtConcurrent::run([storage, catalogue = std::move(*data), playlist] {
        storage->saveLiveData(catalogue.channels, catalogue.channelCategories, playlist, true);
    });
    // Clears the moved-from optional so the coroutine frame keeps no catalogue while it waits.
    data.reset();
    co_await saving;
    if (!self || !isCurrent(generation))
        co_return;
    finish(playlist, AnalyticsPlaylistType::m3u, channelCount, movieCount, seriesCount);
}

void AddPlaylistSheetController::setSaveFunction(const QJSValue &function)
{
    // A non-callable value clears the action, so handOver then refuses every playlist.
    if (!function.isCallable()) {
        m_saveAction = {};
        return;
    }
    m_saveAction = [this, function](const Playlist &playlist) {
        QJSEngine *engine = qjsEngine(this);
        // Without an engine owning this object, the function cannot be called and the playlist
        // counts as not stored.
        if (!engine)
            return false;
        const QJSValue answer
            = QJSValue(function).call({ engine->toScriptValue(QVariant::fromValue(playlist)) });
        if (answer.isError()) {
            // Printed as the engine prints an error it catches itself.
            qWarning().noquote() << QStringLiteral("%1:%2: %3")
                                        .arg(answer.property(QStringLiteral("fileName")).toString(),
                                            answer.property(QStringLiteral("lineNumber")).toString(),
                                            answer.toString());
            return false;
        }
        // Only a real boolean true counts: returning 1 or "yes" leaves the playlist not stored.
        return answer.isBool() && answer.toBool();
    };
}

bool AddPlaylistSheetController::handOver(const Playlist &playlist)
{
    // Without an action nothing is stored, and finish reports the attempt as failed.
    if (!m_saveAction) {
        qWarning("The add-playlist sheet has no save action: the new playlist is not stored");
        return false;
    }
    return m_saveAction(playlist);
}

void AddPlaylistSheetController::finish(
    const Playlist &playlist, AnalyticsPlaylistType type, qint64 channels, qint64 movies, qint64 series)
{
    // Loading ends before the hand-over, so a failure leaves an editable form showing the error.
    setLoading(false);
    if (!handOver(playlist)) {
        // Not stored: the form stays as typed, for another try.
        setError(LocalizationManager::shared().string(LocalizedKey::unknownError));
        m_analytics.track(AnalyticsEvent::playlistAddFailed(type, AnalyticsAddFailReason::unknown));
        return;
    }
    m_analytics.track(AnalyticsEvent::playlistAddSuccess(type, channels, movies, series));
    emit dismissRequested();
}

AnalyticsAddFailReason AddPlaylistSheetController::failReason(const std::exception_ptr &error)
{
    // A null pointer comes from an empty parse result with no exception.
    if (!error)
        return AnalyticsAddFailReason::unknown;
    try {
        // Transfer errors are turned into a URLError, so they map to the same reasons as other
        // network failures. Every other exception falls through to the generic mapping below.
        std::rethrow_exception(error);
    } catch (const M3UTransferError &transfer) {
        // The download's network error, read as the loading error it is.
        return analyticsAddFailReason(URLError(URLError::codeFor(transfer.code()), transfer.message()));
    } catch (...) { }
    return analyticsAddFailReason(error);
}

void AddPlaylistSheetController::setLoading(bool loading)
{
    // Notifies only on a real change, so repeated setLoading(false) calls from stopImport and
    // finish emit nothing.
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void AddPlaylistSheetController::setError(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

Playlist AddPlaylistSheetController::makePlaylist(PlaylistType type) const
{
    // Each call makes a new UUID, takes the trimmed name as it reads now and dates the playlist by
    // the clock. Callers fill in the fields of their type.
    return Playlist {
        .id = QUuid::createUuid(),
        .name = PlaylistFormRules::trimmed(m_name),
        .serverURL = QString(),
        .username = QString(),
        .password = QString(),
        .isActive = true,
        .createdAt = m_clock(),
        .playlistType = type,
        .m3uURL = std::nullopt,
    };
}
