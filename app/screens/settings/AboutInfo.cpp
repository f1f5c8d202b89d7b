/*
 * Supplies the settings screen's about section: a version string built from the build's values
 * with fallbacks, and actions that open two web pages or start an update check. Opening and
 * checking go through two callables. The default constructor binds them to the desktop browser and
 * the shared updater, while the other constructor accepts substitutes.
 */
#include "AboutInfo.h"

#include "app/shell/startup/UpdaterViewModel.h"
#include "shared/model/AppConstants.h"
#include "shared/platform/ApplicationInfo.h"

#include <QDesktopServices>

const QString AboutInfo::websiteAddress = QStringLiteral("https://zumlitv.app");
const QString AboutInfo::storeHost = QStringLiteral("apps.apple.com");

AboutInfo::AboutInfo(QString shortVersion, QString buildNumber, UrlOpener openUrl,
    UpdateCheck checkForUpdates, QObject *parent)
    : QObject(parent)
    , m_shortVersion(std::move(shortVersion))
    , m_buildNumber(std::move(buildNumber))
    , m_openUrl(std::move(openUrl))
    , m_checkForUpdates(std::move(checkForUpdates))
{ }

// The bundle values may come back empty; versionText then supplies its fallbacks.
AboutInfo::AboutInfo(QObject *parent)
    : AboutInfo(
        ApplicationInfo::value(QStringLiteral("CFBundleShortVersionString")),
        ApplicationInfo::value(QStringLiteral("CFBundleVersion")),
        [](const QUrl &url) { return QDesktopServices::openUrl(url); },
        [] { UpdaterViewModel::shared().checkForUpdates(); }, parent)
{ }

QString AboutInfo::versionText() const
{
    return versionText(m_shortVersion, m_buildNumber);
}

QString AboutInfo::versionText(const QString &shortVersion, const QString &buildNumber)
{
    const QString version = shortVersion.isEmpty() ? QStringLiteral("1.0") : shortVersion;
    const QString build = buildNumber.isEmpty() ? QStringLiteral("5") : buildNumber;
    // For "2.1" and an empty build number, this gives "v2.1 (build 5) · Linux".
    return QStringLiteral("v%1 (build %2) · Linux").arg(version, build);
}

QString AboutInfo::storePageAddress()
{
    return QStringLiteral("https://") + storeHost + QStringLiteral("/app/id") + Constants::AppStore::appID;
}

void AboutInfo::checkForUpdates()
{
    // An empty check callable makes this call do nothing.
    if (m_checkForUpdates)
        m_checkForUpdates();
}

void AboutInfo::openWebsite()
{
    open(websiteAddress);
}

void AboutInfo::openAppStorePage()
{
    open(storePageAddress());
}

void AboutInfo::open(const QString &address)
{
    // StrictMode rejects malformed input instead of repairing it, and an address with no scheme or
    // host is refused before the opener is reached.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return;
    // An empty opener is skipped silently; only an opener that reports false is logged.
    if (m_openUrl && !m_openUrl(url))
        qWarning("Settings: the browser could not open %s", qPrintable(url.toString()));
}
