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
    if (m_state == State::checking)
        return;
    m_showResult = false;
    m_state = State::checking;
    emit stateChanged();
    emit textsChanged();
    QCoro::Task<> check = runCheck();
    Q_UNUSED(check);
}

QCoro::Task<> UpdaterViewModel::runCheck()
{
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
    if (status.kind() == UpdateStatus::Kind::upToDate)
        finish(State::upToDate, {});
    else
        finish(State::updateAvailable, status.version());
}

void UpdaterViewModel::finish(State state, QString latestVersion)
{
    m_state = state;
    m_latestVersion = std::move(latestVersion);
    m_showResult = true;
    emit stateChanged();
    emit textsChanged();
}

bool UpdaterViewModel::openDownloadPage()
{
    if (!m_downloadPage.isValid() || m_downloadPage.isEmpty())
        return false;
    return m_openUrl(m_downloadPage);
}

void UpdaterViewModel::dismissResult()
{
    if (!m_showResult)
        return;
    m_showResult = false;
    emit stateChanged();
}

bool UpdaterViewModel::turkish() const
{
    return m_localization.currentLanguage() == AppLanguage::turkish;
}

QString UpdaterViewModel::menuTitleText() const
{
    return turkish() ? u"Güncellemeleri Kontrol Et..."_s : u"Check for Updates..."_s;
}

QString UpdaterViewModel::resultTitle() const
{
    switch (m_state) {
    case State::idle:
        return {};
    case State::checking:
        return turkish() ? u"Güncellemeler denetleniyor…"_s : u"Checking for updates…"_s;
    case State::upToDate:
        return turkish() ? u"ZumliTV güncel"_s : u"ZumliTV is up to date"_s;
    case State::updateAvailable:
        return m_localization.string(LocalizedKey::optionalUpdateTitle);
    case State::failed:
        return turkish() ? u"Güncellemeler denetlenemedi"_s : u"Could not check for updates"_s;
    case State::unavailable:
        return turkish() ? u"Güncellemeler denetlenemiyor"_s : u"Updates cannot be checked"_s;
    }
    return {};
}

QString UpdaterViewModel::resultMessage() const
{
    switch (m_state) {
    case State::idle:
    case State::checking:
        return {};
    case State::upToDate:
        return turkish() ? u"Kullandığınız v%1 en yeni sürümdür."_s.arg(m_currentVersion)
                         : u"You are running the newest version, v%1."_s.arg(m_currentVersion);
    case State::updateAvailable:
        return turkish()
            ? u"ZumliTV v%1 indirilebilir (kullandığınız sürüm v%2). İndirme sayfasını açıp yeni sürümü kurabilirsiniz."_s
                  .arg(m_latestVersion, m_currentVersion)
            : u"ZumliTV v%1 is available (you are running v%2). Open the download page to install it."_s.arg(
                m_latestVersion, m_currentVersion);
    case State::failed:
        return turkish()
            ? u"Sürüm bilgisi alınamadı. İnternet bağlantınızı denetleyip yeniden deneyin."_s
            : u"The version information could not be fetched. Check your connection and try again."_s;
    case State::unavailable:
        return turkish()
            ? u"Bu sürümde güncelleme kaynağı tanımlı değil; v%1 sürümünü kullanıyorsunuz. Yeni sürümler indirme sayfasındadır."_s
                  .arg(m_currentVersion)
            : u"This build names no update source; you are running v%1. New versions are on the download page."_s.arg(
                m_currentVersion);
    }
    return {};
}

QString UpdaterViewModel::downloadButtonTitle() const
{
    return turkish() ? u"İndirme Sayfasını Aç"_s : u"Open Download Page"_s;
}

QString UpdaterViewModel::closeButtonTitle() const
{
    return m_localization.string(LocalizedKey::ok);
}
