#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The about section: the version text, the update check through the
// application's shared updater and the two web links.
class AboutInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // Hands an address to the desktop; false when it could not.
    using UrlOpener = std::function<bool(const QUrl &)>;
    using UpdateCheck = std::function<void()>;

    static const QString websiteAddress; // "https://zumlitv.app"
    static const QString storeHost; // "apps.apple.com"

    // The build's version and build number (empty: missing), the opener and
    // the check.
    AboutInfo(QString shortVersion, QString buildNumber, UrlOpener openUrl, UpdateCheck checkForUpdates,
        QObject *parent = nullptr);
    // The build's values, the desktop's browser and the shared updater.
    explicit AboutInfo(QObject *parent = nullptr);

    // "v<short> (build <build>) · Linux"; "1.0" and "5" stand for a missing value.
    QString versionText() const;
    static QString versionText(const QString &shortVersion, const QString &buildNumber);

    // "https://<store host>/app/id<App Store id>".
    static QString storePageAddress();

    // A user-started check; always allowed, also while one runs.
    Q_INVOKABLE void checkForUpdates();
    // Open the address when it parses; nothing otherwise.
    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openAppStorePage();

private:
    void open(const QString &address);

    QString m_shortVersion;
    QString m_buildNumber;
    UrlOpener m_openUrl;
    UpdateCheck m_checkForUpdates;
};
