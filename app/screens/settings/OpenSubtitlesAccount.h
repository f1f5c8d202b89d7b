#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class OpenSubtitlesService;

// The online-subtitles card's account block: the login form's fields and
// state, and login and logout through the subtitle service, which keeps
// the token in the keychain and publishes the logged-in user and the daily
// allowance. The form's fields live as long as the settings screen; the
// service's login outlives it.
class OpenSubtitlesAccount : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings controller")
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(bool loggingIn READ loggingIn NOTIFY formChanged)
    Q_PROPERTY(QString loginError READ loginError NOTIFY formChanged)
    Q_PROPERTY(bool hasLoginError READ hasLoginError NOTIFY formChanged)
    Q_PROPERTY(bool canLogin READ canLogin NOTIFY formChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY accountChanged)
    Q_PROPERTY(QString connectedUsername READ connectedUsername NOTIFY accountChanged)
    // The allowance as the service answered it; empty when unknown.
    Q_PROPERTY(QString allowedDownloads READ allowedDownloads NOTIFY accountChanged)

public:
    explicit OpenSubtitlesAccount(OpenSubtitlesService &service, QObject *parent = nullptr);

    QString username() const { return m_username; }
    void setUsername(const QString &username);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool loggingIn() const { return m_loggingIn; }
    QString loginError() const { return m_loginError.value_or(QString()); }
    bool hasLoginError() const { return m_loginError.has_value(); }
    // A name that is not only blanks and tabs, any password that is not
    // empty (blanks count), and no login running.
    bool canLogin() const;
    bool isConnected() const;
    QString connectedUsername() const;
    QString allowedDownloads() const;

    // The trimmed name and the password as typed. Success empties the
    // password; failure keeps both fields and shows the service's text, or
    // for a failed transfer what it was in the interface language.
    Q_INVOKABLE void login();
    // Never fails; the form keeps its username.
    Q_INVOKABLE void logout();

    // Blanks and tabs at both ends removed; line breaks stay.
    static QString trimmedName(const QString &name);

signals:
    void formChanged();
    void accountChanged();
    // After a login attempt ended (whatever its outcome), for tests.
    void loginFinished();
    void logoutFinished();

private:
    QCoro::Task<> runLogin();
    QCoro::Task<> runLogout();

    OpenSubtitlesService &m_service;
    QString m_username;
    QString m_password;
    bool m_loggingIn = false;
    std::optional<QString> m_loginError;
};
