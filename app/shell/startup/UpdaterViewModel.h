#pragma once

#include "shared/services/LocalizedKey.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

class ForceUpdateChecking;
class QJSEngine;
class QQmlEngine;
class LocalizationManager;
class RemoteConfig;

// The application's update check. There is no self-update on this
// platform: a check reads the newest version named by the remote
// configuration, says whether a newer one exists and offers the project's
// download page in the browser; nothing is downloaded or installed. One
// object serves the menu command and the settings screen. Main thread.
class UpdaterViewModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Updater)
    QML_SINGLETON
    // "idle", "checking", "upToDate", "updateAvailable", "failed",
    // "unavailable" (this build names no update source: nothing was checked).
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY stateChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY stateChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
    // The outcome of the last check the user asked for, until dismissed.
    Q_PROPERTY(bool showResult READ showResult NOTIFY stateChanged)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY textsChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY textsChanged)
    Q_PROPERTY(QString downloadButtonTitle READ downloadButtonTitle NOTIFY textsChanged)
    Q_PROPERTY(QString closeButtonTitle READ closeButtonTitle NOTIFY textsChanged)
    // The result offers the download page: a newer version exists, or no
    // check was possible and the page is where new versions are found.
    Q_PROPERTY(bool offersDownloadPage READ offersDownloadPage NOTIFY stateChanged)
    Q_PROPERTY(QString menuTitle READ menuTitleText NOTIFY textsChanged)

public:
    enum class State { idle, checking, upToDate, updateAvailable, failed, unavailable };
    Q_ENUM(State)

    using UrlOpener = std::function<bool(const QUrl &)>;

    // Where the builds of the project are offered, unless the build or
    // "ZUMLI_DOWNLOAD_PAGE_URL" names another page.
    static constexpr const char *defaultDownloadPage = "https://zumlitv.app/download";

    static UpdaterViewModel &shared();
    // The views' instance: the shared one.
    static UpdaterViewModel *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    // `versionCheck` decides from the configuration that `config` fetched;
    // without an opener the desktop's browser is used.
    UpdaterViewModel(RemoteConfig &config, ForceUpdateChecking &versionCheck,
        LocalizationManager &localization, QString currentVersion, QUrl downloadPage, UrlOpener openUrl = {},
        QObject *parent = nullptr);

    State state() const { return m_state; }
    QString stateName() const;
    bool isChecking() const { return m_state == State::checking; }
    QString latestVersion() const { return m_latestVersion; }
    QString currentVersion() const { return m_currentVersion; }
    bool showResult() const { return m_showResult; }
    bool offersDownloadPage() const
    {
        return m_state == State::updateAvailable || m_state == State::unavailable;
    }
    QUrl downloadPage() const { return m_downloadPage; }
    // The menu command's title in the interface language.
    QString menuTitleText() const;

    QString resultTitle() const;
    QString resultMessage() const;
    QString downloadButtonTitle() const;
    QString closeButtonTitle() const;

    // Starts a check unless one runs; its outcome is shown when it ends.
    Q_INVOKABLE void checkForUpdates();
    // Opens the download page; false when the page could not be handed to
    // the browser.
    Q_INVOKABLE bool openDownloadPage();
    Q_INVOKABLE void dismissResult();

signals:
    void stateChanged();
    void textsChanged();

private:
    QCoro::Task<> runCheck();
    void finish(State state, QString latestVersion);
    QString text(LocalizedKey key) const;

    RemoteConfig &m_config;
    ForceUpdateChecking &m_versionCheck;
    LocalizationManager &m_localization;
    const QString m_currentVersion;
    const QUrl m_downloadPage;
    UrlOpener m_openUrl;
    State m_state = State::idle;
    QString m_latestVersion;
    bool m_showResult = false;
};
