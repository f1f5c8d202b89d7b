/*
 * Drives the playlist login form. Setters store fields and emit formChanged. submit() checks the
 * fields for the selected method and starts a coroutine that either checks the account or
 * downloads the M3U list. On success a new active playlist is stored as current and succeeded is
 * emitted; failures set and show an error message. The destructor requests the shared stop source,
 * and each task checks a guarded self pointer and the stop token after every await before touching
 * members.
 */
#include "LoginController.h"

#include "LoginLinkParser.h"
#include "shared/persistence/StorageService.h"
#include "shared/providers/M3UAutoUpgrade.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/ErrorText.h"

#include <QPointer>
#include <QUuid>

LoginController::LoginController(QObject *parent)
    : LoginController(StorageService::shared(), XtreamAPIService::shared(), M3UParserService::shared(),
        LocalizationManager::shared(), {}, {}, parent)
{ }

// An empty factory or clock falls back to fresh XtreamAPIService clients and the current date,
// which is what the one-argument constructor relies on.
LoginController::LoginController(StorageService &storage, XtreamAPIService &sharedClient,
    M3UParserService &m3u, LocalizationManager &localization, ClientFactory makeCheckClient, Clock clock,
    QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_sharedClient(sharedClient)
    , m_m3u(m3u)
    , m_localization(localization)
    , m_makeCheckClient(makeCheckClient ? std::move(makeCheckClient)
                                        : ClientFactory([] { return std::make_unique<XtreamAPIService>(); }))
    , m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{ }

LoginController::~LoginController()
{
    // A running request ends at once; its task finds this object gone.
    m_stop.request_stop();
}

void LoginController::setPlaylistName(const QString &value)
{
    setField(m_playlistName, value);
}

void LoginController::setServerURL(const QString &value)
{
    setField(m_serverURL, value);
}

void LoginController::setUsername(const QString &value)
{
    setField(m_username, value);
}

void LoginController::setPassword(const QString &value)
{
    setField(m_password, value);
}

void LoginController::setM3uLink(const QString &value)
{
    setField(m_m3uLink, value);
}

void LoginController::setField(QString &field, const QString &value)
{
    // Equal values change nothing and emit no formChanged.
    if (value == field)
        return;
    field = value;
    emit formChanged();
}

QString LoginController::alertMessage() const
{
    // With no stored message, the localized generic error is shown.
    return m_errorMessage.value_or(m_localization.string(LocalizedKey::errorOccurred));
}

void LoginController::selectMethod(const QString &method)
{
    const std::optional<PlaylistType> type = fromRaw<PlaylistType>(method);
    // An unknown method string, or the method already selected, is ignored.
    if (!type || *type == m_method)
        return;
    m_method = *type;
    emit selectedMethodChanged();
}

void LoginController::submit()
{
    // Ignored while a task runs, so a second submit starts no second task.
    if (m_isLoading)
        return;
    if (m_method == PlaylistType::xtreamCodes)
        loginWithXtream();
    else
        loginWithM3U();
}

void LoginController::dismissError()
{
    if (!m_showError)
        return;
    m_showError = false;
    emit errorChanged();
}

void LoginController::loginWithXtream()
{
    // Emptiness without trimming: blanks count as filled.
    if (m_playlistName.isEmpty() || m_serverURL.isEmpty() || m_username.isEmpty() || m_password.isEmpty()) {
        fail(m_localization.string(LocalizedKey::fillAllFields));
        return;
    }
    // hasForeignScheme is checked on the raw text, and the address check on the text with a scheme
    // added.
    const QString server = LoginLinkParser::withScheme(m_serverURL);
    if (LoginLinkParser::hasForeignScheme(m_serverURL) || !LoginLinkParser::formsHttpAddress(server)) {
        fail(m_localization.string(LocalizedKey::invalidUrl));
        return;
    }
    beginSubmission();
    // The task is started and not awaited; it runs on after this returns and reports only through
    // members and signals.
    QCoro::Task<> task = runAccountTask(AccountSubmission { m_playlistName, server, m_username, m_password });
    Q_UNUSED(task);
}

void LoginController::loginWithM3U()
{
    if (m_playlistName.isEmpty() || m_m3uLink.isEmpty()) {
        fail(m_localization.string(LocalizedKey::fillAllFields));
        return;
    }
    if (LoginLinkParser::hasForeignScheme(m_m3uLink)) {
        fail(m_localization.string(LocalizedKey::invalidM3ULink));
        return;
    }
    const QString link = LoginLinkParser::withScheme(m_m3uLink);

    // A link that carries an account goes the account way, through the
    // account form (which then shows what the link held).
    if (const auto account = LoginLinkParser::extractXtreamCredentials(link)) {
        // The account fields are overwritten with what the link held and the form is notified. The
        // account path then checks them again as if they had been typed.
        m_serverURL = account->serverURL;
        m_username = account->username;
        m_password = account->password;
        emit formChanged();
        loginWithXtream();
        return;
    }
    if (!LoginLinkParser::formsHttpAddress(link)) {
        fail(m_localization.string(LocalizedKey::invalidM3ULink));
        return;
    }
    beginSubmission();
    QCoro::Task<> task = runM3UTask(m_playlistName, link);
    Q_UNUSED(task);
}

QCoro::Task<> LoginController::runAccountTask(AccountSubmission submission)
{
    QPointer<LoginController> self(this);
    const std::stop_token stop = m_stop.get_token();
    // Each attempt uses its own client, so the shared client is configured only once the login has
    // succeeded.
    std::unique_ptr<XtreamAPIService> checkClient = m_makeCheckClient();
    checkClient->configure(submission.serverURL, submission.username, submission.password);

    std::optional<QString> failure;
    try {
        QCoro::Task<AccountInfo> login = checkClient->authenticate(stop);
        const AccountInfo account = co_await login;
        Q_UNUSED(account);
    } catch (...) {
        // Any exception from the login becomes an error text in the current language.
        failure = ErrorText::describe(std::current_exception(), m_localization.currentLanguage());
    }
    // After the await the controller may be destroyed or stopped; then nothing is touched, not
    // even the loading flag.
    if (!self || stop.stop_requested())
        co_return;
    if (failure) {
        // Loading is lowered before the error shows.
        setLoading(false);
        fail(*failure);
        co_return;
    }

    // The shared client takes the checked account before the playlist is stored.
    m_sharedClient.configure(submission.serverURL, submission.username, submission.password);
    Playlist playlist = makePlaylist(submission.name);
    playlist.serverURL = submission.serverURL;
    playlist.username = submission.username;
    playlist.password = submission.password;
    playlist.playlistType = PlaylistType::xtreamCodes;
    store(playlist);
    finishWithSuccess();
}

QCoro::Task<> LoginController::runM3UTask(QString name, QString link)
{
    QPointer<LoginController> self(this);
    const std::stop_token stop = m_stop.get_token();

    // A panel's get.php link whose account logs in is kept as that account.
    if (const std::optional<M3UAutoUpgrade::Detection> detection = M3UAutoUpgrade::detect(link)) {
        std::unique_ptr<XtreamAPIService> checkClient = m_makeCheckClient();
        // Uses a fresh client, like the account path, so the shared client is left untouched
        // unless the upgrade succeeds.
        QCoro::Task<bool> upgrade = M3UAutoUpgrade::attemptUpgrade(*detection, *checkClient);
        const bool upgraded = co_await upgrade;
        if (!self || stop.stop_requested())
            co_return;
        if (upgraded) {
            m_sharedClient.configure(detection->baseURL, detection->username, detection->password);
            Playlist playlist = makePlaylist(name);
            playlist.serverURL = detection->baseURL;
            playlist.username = detection->username;
            playlist.password = detection->password;
            playlist.playlistType = PlaylistType::xtreamCodes;
            store(playlist);
            finishWithSuccess();
            co_return;
        }
        // Not an account after all: the link is downloaded as a playlist.
    }

    std::optional<M3UPlaylistData> data;
    std::optional<QString> failure;
    try {
        QCoro::Task<M3UPlaylistData> parse = m_m3u.parsePlaylist(QUrl(link), stop);
        data = co_await parse;
    } catch (...) {
        failure = ErrorText::describe(std::current_exception(), m_localization.currentLanguage());
    }
    if (!self || stop.stop_requested())
        co_return;
    // A parse that returned nothing without throwing still fails, with the generic message.
    if (failure || !data) {
        setLoading(false);
        fail(failure.value_or(m_localization.string(LocalizedKey::errorOccurred)));
        co_return;
    }

    Playlist playlist = makePlaylist(name);
    playlist.playlistType = PlaylistType::m3u;
    playlist.m3uURL = link;
    store(playlist);
    // Channels and categories are saved only after the playlist is stored, tied to that playlist.
    m_storage.saveLiveData(data->channels, data->channelCategories, playlist, true);
    finishWithSuccess();
}

void LoginController::fail(const QString &message)
{
    m_errorMessage = message;
    // Each call shows the error again, even with an unchanged message, because errorChanged is
    // always emitted.
    m_showError = true;
    emit errorChanged();
}

void LoginController::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void LoginController::beginSubmission()
{
    setLoading(true);
    // A previous message is cleared when a submission starts, while the shown flag is left for
    // dismissError().
    if (m_errorMessage) {
        m_errorMessage.reset();
        emit errorChanged();
    }
}

Playlist LoginController::makePlaylist(const QString &name) const
{
    // Each playlist gets a fresh id, starts active, is stamped by the clock and defaults to the
    // account type; callers overwrite the type and fields they own.
    return Playlist {
        .id = QUuid::createUuid(),
        .name = name,
        .serverURL = QString(),
        .username = QString(),
        .password = QString(),
        .isActive = true,
        .createdAt = m_clock(),
        .playlistType = PlaylistType::xtreamCodes,
        .m3uURL = std::nullopt,
    };
}

void LoginController::store(const Playlist &playlist)
{
    // The whole list is loaded, appended to and saved back, then the new playlist becomes current.
    QList<Playlist> playlists = m_storage.loadPlaylists();
    playlists.append(playlist);
    m_storage.savePlaylists(playlists);
    m_storage.setCurrentPlaylist(playlist);
}

void LoginController::finishWithSuccess()
{
    // Loading drops before succeeded is emitted, so handlers see the form idle.
    setLoading(false);
    emit succeeded();
}
