/*
 * Drives the update check behind the menu and the settings screen. checkForUpdates() switches to
 * checking and launches runCheck(), which fetches the remote configuration, asks the version check
 * and hands the outcome to finish(). finish() stores the state and latest version and raises
 * showResult, which dismissResult() lowers again. Titles and messages are rebuilt from the current
 * state whenever textsChanged fires.
 */
#include "UpdaterViewModel.h"

#include "app/services/RemoteConfig.h"
#include "app/services/RemoteForceUpdateService.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/services/AppVersionHelper.h"
#include "shared/services/LocalizationManager.h"

#include <QDesktopServices>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

UpdaterViewModel &UpdaterViewModel::shared()
{
    // Built once, on the first call, from the build's download-page value, falling back to the
    // default when that is blank; never deleted, so it outlives every engine.
    static UpdaterViewModel *const instance = [] {
        QString page = ApplicationInfo::value(u"DOWNLOAD_PAGE_URL"_s).trimmed();
        if (page.isEmpty())
            page = QString::fromLatin1(defaultDownloadPage);
        return new UpdaterViewModel(RemoteConfig::shared(), RemoteForceUpdateService::shared(),
            LocalizationManager::shared(), AppVersionHelper::currentVersion(), QUrl(page));
    }();
    return *instance;
}

UpdaterViewModel *UpdaterViewModel::create(QQmlEngine *, QJSEngine *)
{
    UpdaterViewModel *instance = &shared();
    // The QML engine must not delete the shared instance it is handed.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

UpdaterViewModel::UpdaterViewModel(RemoteConfig &config, ForceUpdateChecking &versionCheck,
    LocalizationManager &localization, QString currentVersion, QUrl downloadPage, UrlOpener openUrl,
    QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_versionCheck(versionCheck)
    , m_localization(localization)
    , m_currentVersion(std::move(currentVersion))
    , m_downloadPage(std::move(downloadPage))
    , m_openUrl(openUrl ? std::move(openUrl) : UrlOpener(&QDesktopServices::openUrl))
{
    // Every localized text depends on the interface language, so a language change announces them
    // all again.
    connect(
        &m_localization, &LocalizationManager::currentLanguageChanged, this, &UpdaterViewModel::textsChanged);
}

QString UpdaterViewModel::stateName() const
{
    switch (m_state) {
    case State::idle:
        return u"idle"_s;
    case State::checking:
        return u"checking"_s;
    case State::upToDate:
        return u"upToDate"_s;
    case State::updateAvailable:
        return u"updateAvailable"_s;
    case State::failed:
        return u"failed"_s;
    case State::unavailable:
        return u"unavailable"_s;
    }
    return {};
}

void UpdaterViewModel::checkForUpdates()
{
    // A request while a check runs is ignored rather than starting a second coroutine.
    if (m_state == State::checking)
        return;
    m_showResult = false;
    m_state = State::checking;
    emit stateChanged();
    emit textsChanged();
    // The task is not awaited here; its outcome arrives only through finish() and the signals it
    // emits.
    QCoro::Task<> check = runCheck();
    Q_UNUSED(check);
}

QCoro::Task<> UpdaterViewModel::runCheck()
{
    // The object may be destroyed while suspended, so the guard is checked after every co_await
    // before any member is touched.
    QPointer<UpdaterViewModel> self(this);
    const RemoteConfig::FetchStatus fetched = co_await m_config.fetchAndActivate();
    if (!self)
        co_return;
    if (fetched == RemoteConfig::FetchStatus::failed) {
        // Without a configuration address nothing can name a newer version,
        // so nothing was checked; with one, a fetch that failed says nothing
        // either way. Neither is "up to date".
        finish(m_config.url().trimmed().isEmpty() ? State::unavailable : State::failed, {});
        co_return;
    }
    // Answered from the values just fetched (the fetch interval holds).
    const UpdateStatus status = co_await m_versionCheck.checkForUpdate();
    if (!self)
        co_return;
    // Any kind other than upToDate is reported as an available update, with the version the status
    // names.
    if (status.kind() == UpdateStatus::Kind::upToDate)
        finish(State::upToDate, {});
    else
        finish(State::updateAvailable, status.version());
}

void UpdaterViewModel::finish(State state, QString latestVersion)
{
    m_state = state;
    m_latestVersion = std::move(latestVersion);
    // Set on every outcome, so a result appears after each check the user started.
    m_showResult = true;
    emit stateChanged();
    emit textsChanged();
}

bool UpdaterViewModel::openDownloadPage()
{
    // An unparsable or empty address is refused without calling the opener.
    if (!m_downloadPage.isValid() || m_downloadPage.isEmpty())
        return false;
    return m_openUrl(m_downloadPage);
}

void UpdaterViewModel::dismissResult()
{
    // Emits nothing when no result is shown, so repeated dismissals cause no property updates.
    if (!m_showResult)
        return;
    m_showResult = false;
    emit stateChanged();
}

QString UpdaterViewModel::text(LocalizedKey key) const
{
    return m_localization.string(key);
}

QString UpdaterViewModel::menuTitleText() const
{
    return text(LocalizedKey::checkForUpdatesMenu);
}

QString UpdaterViewModel::resultTitle() const
{
    switch (m_state) {
    case State::idle:
        return {};
    case State::checking:
        return text(LocalizedKey::checkingForUpdates);
    case State::upToDate:
        return text(LocalizedKey::appIsUpToDate);
    case State::updateAvailable:
        return text(LocalizedKey::optionalUpdateTitle);
    case State::failed:
        return text(LocalizedKey::updateCheckFailed);
    case State::unavailable:
        return text(LocalizedKey::updatesCannotBeChecked);
    }
    return {};
}

QString UpdaterViewModel::resultMessage() const
{
    // Appended to several messages; e.g. current version 1.4.0 gives " v1.4.0".
    const QString current = u" v"_s + m_currentVersion;
    switch (m_state) {
    case State::idle:
    case State::checking:
        return {};
    case State::upToDate:
        return text(LocalizedKey::runningNewestVersion) + current + u'.';
    case State::updateAvailable:
        // Numbers sit between localized phrases; e.g. latest 2.0 and current 1.4 yield "... v2.0
        // <available> (<running> v1.4). <install hint>".
        return u"ZumliTV v"_s + m_latestVersion + u' ' + text(LocalizedKey::versionIsAvailable) + u" ("_s
            + text(LocalizedKey::runningVersion) + current + u"). "_s + text(LocalizedKey::installFromDownloadPage);
    case State::failed:
        return text(LocalizedKey::versionInfoUnavailable);
    case State::unavailable:
        return text(LocalizedKey::noUpdateSource) + current + u". "_s + text(LocalizedKey::newVersionsOnDownloadPage);
    }
    return {};
}

QString UpdaterViewModel::downloadButtonTitle() const
{
    return text(LocalizedKey::openDownloadPage);
}

QString UpdaterViewModel::closeButtonTitle() const
{
    return m_localization.string(LocalizedKey::ok);
}
