#pragma once

#include "shared/model/Playlist.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class LocalizationManager;
class M3UParserService;
class StorageService;
class XtreamAPIService;

// The login form: adds the first playlist, as an Xtream Codes account or an
// M3U link. A submission takes a copy of the form when it starts and stores
// exactly what it checked, whatever is typed meanwhile. The account is
// checked on a client of its own, so the shared client only ever receives
// credentials the provider accepted. A submission still running when the
// controller goes away is cancelled and writes nothing. Main thread.
class LoginController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY formChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY formChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString m3uLink READ m3uLink WRITE setM3uLink NOTIFY formChanged)
    // "xtreamCodes" or "m3u".
    Q_PROPERTY(QString selectedMethod READ selectedMethodName NOTIFY selectedMethodChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorChanged)
    Q_PROPERTY(bool showError READ showError NOTIFY errorChanged)
    // The alert's message: the error's text, or the generic one without.
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY errorChanged)

public:
    // Makes the client an account is checked with before the shared client
    // gets its credentials.
    using ClientFactory = std::function<std::unique_ptr<XtreamAPIService>()>;
    using Clock = std::function<QDateTime()>;

    // Over the program's state store, shared client, M3U service and
    // localisation manager.
    explicit LoginController(QObject *parent = nullptr);
    // Without a factory a default client is made per check; without a clock
    // the system clock dates the playlist.
    LoginController(StorageService &storage, XtreamAPIService &sharedClient, M3UParserService &m3u,
        LocalizationManager &localization, ClientFactory makeCheckClient = {}, Clock clock = {},
        QObject *parent = nullptr);
    ~LoginController() override;

    QString playlistName() const { return m_playlistName; }
    QString serverURL() const { return m_serverURL; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString m3uLink() const { return m_m3uLink; }
    void setPlaylistName(const QString &value);
    void setServerURL(const QString &value);
    void setUsername(const QString &value);
    void setPassword(const QString &value);
    void setM3uLink(const QString &value);

    PlaylistType selectedMethod() const { return m_method; }
    QString selectedMethodName() const { return toRaw(m_method); }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessageValue() const { return m_errorMessage; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool showError() const { return m_showError; }
    QString alertMessage() const;

    // "xtreamCodes" or "m3u"; other texts are ignored. The texts of both
    // forms stay.
    Q_INVOKABLE void selectMethod(const QString &method);
    // Runs the flow of the method shown; does nothing while one runs.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void dismissError();

signals:
    void formChanged();
    void selectedMethodChanged();
    void isLoadingChanged();
    void errorChanged();
    // The new playlist was saved and made active (once per submission).
    void succeeded();

private:
    struct AccountSubmission
    {
        QString name;
        QString serverURL; // completed with a scheme
        QString username;
        QString password;
    };

    void setField(QString &field, const QString &value);
    void loginWithXtream();
    void loginWithM3U();
    QCoro::Task<> runAccountTask(AccountSubmission submission);
    QCoro::Task<> runM3UTask(QString name, QString link);

    // A failure the alert shows; nothing was stored.
    void fail(const QString &message);
    void setLoading(bool loading);
    void beginSubmission();
    Playlist makePlaylist(const QString &name) const;
    void store(const Playlist &playlist);
    void finishWithSuccess();

    StorageService &m_storage;
    XtreamAPIService &m_sharedClient;
    M3UParserService &m_m3u;
    LocalizationManager &m_localization;
    ClientFactory m_makeCheckClient;
    Clock m_clock;
    std::stop_source m_stop;

    QString m_playlistName;
    QString m_serverURL;
    QString m_username;
    QString m_password;
    QString m_m3uLink;
    PlaylistType m_method = PlaylistType::xtreamCodes;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_showError = false;
};
