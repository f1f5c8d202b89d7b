#pragma once

#include "shared/model/Playlist.h"
#include "shared/providers/M3UPlaylistData.h"
#include "shared/services/AnalyticsEvent.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class Analytics;
class M3UParserService;
class StorageService;
class XtreamAPIService;

// The add-playlist sheet: an Xtream Codes account is handed over at once;
// an M3U link is completed with a scheme, tried as a panel account when it
// is a "get.php" link with credentials, else downloaded and parsed, its
// channels saved, and handed over as a link playlist. The new playlist
// goes to the presenter's save action, which stores it and answers whether
// it did; only then is the success reported and the sheet closed, else the
// form stays with an error. Every attempt, success and failure is reported
// as a usage event.
//
// The account in a "get.php" link is tried on a client of its own, so the
// client the active playlist plays through never holds another account.
// Cancel (or a reset for the next presentation) stops a running import: it
// then hands nothing over and reports nothing. Main thread.
class AddPlaylistSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY formChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString m3uURL READ m3uURL WRITE setM3uURL NOTIFY formChanged)
    // "xtreamCodes" or "m3u".
    Q_PROPERTY(QString selectedType READ selectedTypeRaw NOTIFY selectedTypeChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY validityChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)

public:
    // Makes the client a "get.php" account is tried with.
    using ClientFactory = std::function<std::unique_ptr<XtreamAPIService>()>;
    using Clock = std::function<QDateTime()>;
    // Stores the new playlist; true once it did.
    using SaveAction = std::function<bool(const Playlist &playlist)>;

    // Over the program's store, M3U service and analytics facade.
    explicit AddPlaylistSheetController(QObject *parent = nullptr);
    // Without a factory a default client is made per try; without a clock
    // the system clock dates the playlist.
    AddPlaylistSheetController(StorageService &storage, M3UParserService &parser, Analytics &analytics,
        ClientFactory makeProbeClient = {}, Clock clock = {}, QObject *parent = nullptr);
    ~AddPlaylistSheetController() override;

    QString name() const { return m_name; }
    QString serverURL() const { return m_serverURL; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString m3uURL() const { return m_m3uURL; }
    void setName(const QString &value);
    void setServerURL(const QString &value);
    void setUsername(const QString &value);
    void setPassword(const QString &value);
    void setM3uURL(const QString &value);

    PlaylistType selectedType() const { return m_type; }
    QString selectedTypeRaw() const { return toRaw(m_type); }
    bool isFormValid() const;
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }

    // "xtreamCodes" or "m3u" (other texts are ignored): selects the type,
    // clears the error and reports the choice, also for the type shown.
    Q_INVOKABLE void selectType(const QString &type);
    void selectType(PlaylistType type);
    // Save: hands an account over at once or starts the link's import.
    // Nothing while the form is incomplete or an import runs.
    Q_INVOKABLE void save();
    // Who takes the new playlist. From a view: a script function of one
    // argument answering true once it stored the playlist; one that throws
    // or answers anything else has not taken it.
    void setSaveAction(SaveAction action) { m_saveAction = std::move(action); }
    Q_INVOKABLE void setSaveFunction(const QJSValue &function);
    // Stops a running import and asks the view to close.
    Q_INVOKABLE void cancel();
    // A fresh form for the next presentation; a running import is stopped.
    Q_INVOKABLE void reset();

    // Why an import failed, for the usage event.
    static AnalyticsAddFailReason failReason(const std::exception_ptr &error);

signals:
    void formChanged();
    void selectedTypeChanged();
    void validityChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    // The sheet has finished and should close.
    void dismissRequested();

private:
    void setField(QString &field, const QString &value);
    void saveAccount();
    void startImport();
    QCoro::Task<> runImport(QString link, quint64 generation);
    // Lets a worker free a parsed catalogue; hundreds of thousands of
    // entries take long to free.
    static void releaseOffMainThread(M3UPlaylistData catalogue);
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    void stopImport();
    void finish(
        const Playlist &playlist, AnalyticsPlaylistType type, qint64 channels, qint64 movies, qint64 series);
    bool handOver(const Playlist &playlist);
    void setLoading(bool loading);
    void setError(std::optional<QString> message);
    Playlist makePlaylist(PlaylistType type) const;
    void announceValidity();

    StorageService &m_storage;
    M3UParserService &m_parser;
    Analytics &m_analytics;
    ClientFactory m_makeProbeClient;
    Clock m_clock;
    SaveAction m_saveAction;
    std::stop_source m_stop;
    quint64 m_generation = 0;

    QString m_name;
    QString m_serverURL;
    QString m_username;
    QString m_password;
    QString m_m3uURL;
    PlaylistType m_type = PlaylistType::xtreamCodes;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_lastValidity = false;
};
