#pragma once

#include "OpenSubtitlesError.h"
#include "OpenSubtitlesRecords.h"
#include "shared/platform/DownloadLimits.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

class Keychain;
class Preferences;
class QNetworkAccessManager;
class QNetworkReply;

// Client of the OpenSubtitles REST API version 1: subtitle searches, the
// download of a chosen file into the temporary directory, and the login and
// logout of the user's account.
//
// Threads. The searches and downloads may be awaited on any thread that runs
// an event loop (the main thread, a QThread, or a pool thread inside
// QCoro::waitFor): each thread sends its requests through its own
// QNetworkAccessManager, created on first use and deleted when the thread
// ends, because a network manager serves only the thread it lives on. They
// change no state of the service. `login` and `logout` change the account
// properties and belong to the thread the service lives on (the main thread
// for the shared instance).
//
// The login token is read from the keychain for every request and never kept
// in memory; the user name is kept in the preferences.
class OpenSubtitlesService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant loggedInUsername READ loggedInUsernameValue NOTIFY loggedInUsernameChanged)
    Q_PROPERTY(QVariant allowedDownloads READ allowedDownloadsValue NOTIFY allowedDownloadsChanged)
    Q_PROPERTY(bool isConfigured READ isConfigured CONSTANT)

public:
    using OpenSubtitlesError = ::OpenSubtitlesError;
    using SearchPage = OpenSubtitles::SearchPage;
    using SubtitleEntry = OpenSubtitles::SubtitleEntry;
    using DownloadResponse = OpenSubtitles::DownloadResponse;

    // Keychain item of the login token and preference key of the user name.
    static const QString keychainService; // "dur.azuvadu.redazodi"
    static const QString tokenAccount; // "opensubtitles.token"
    static const QString usernamePreferenceKey; // "opensubtitles_username"

    // The API's origin. The build's OPENSUBTITLES_BASE, or the environment
    // variable ZUMLI_OPENSUBTITLES_BASE (an origin such as
    // "http://127.0.0.1:8080"), replaces the public one when not empty.
    static QUrl endpoint();

    struct Configuration
    {
        QUrl baseURL; // the endpoint with the path "/api/v1"
        QString apiKey; // empty: the client is not configured
        QString userAgent; // "ZumliTV v" + version
        int requestTimeoutMs = 60000; // every API request
        int idleTimeoutMs = 15000; // longest wait for further data of any request
        int resourceTimeoutMs = 30000; // longest whole exchange of any request
        // Longest answer or subtitle file; a longer one fails with
        // DownloadTooLargeError.
        qint64 maxResponseBytes = DownloadLimits::subtitleBytes;

        // From the build: endpoint(), the key "OPENSUBTITLES_API_KEY" (not
        // trimmed) and the application version ("1.0" when there is none).
        static Configuration fromApplication();
    };

    // The client of the program, created on first use on the main thread.
    static OpenSubtitlesService &shared();

    // Reads the stored user name from `preferences`.
    OpenSubtitlesService(
        Configuration configuration, Keychain &keychain, Preferences &preferences, QObject *parent = nullptr);
    ~OpenSubtitlesService() override;

    QUrl baseURL() const { return m_config.baseURL; }
    QString apiKey() const { return m_config.apiKey; }
    QString userAgent() const { return m_config.userAgent; }
    bool isConfigured() const { return !m_config.apiKey.isEmpty(); }

    // A GET request for `url` with "Api-Key", "User-Agent", "Accept" and,
    // when a token is stored (even an empty one), "Authorization".
    QNetworkRequest makeRequest(const QUrl &url) const;

    // Searches (first page only, most downloaded first). With a season number
    // the TMDB id is taken as the series' id ("parent_tmdb_id").
    QCoro::Task<QList<SubtitleEntry>> searchByTMDBId(qint64 tmdbId, QStringList languages,
        std::optional<int> seasonNumber, std::optional<int> episodeNumber);
    QCoro::Task<QList<SubtitleEntry>> searchByIMDbId(QString imdbId, QStringList languages,
        std::optional<int> seasonNumber, std::optional<int> episodeNumber);
    QCoro::Task<QList<SubtitleEntry>> searchByQuery(QString query, QStringList languages,
        std::optional<int> year, std::optional<int> seasonNumber, std::optional<int> episodeNumber);

    // Downloads a file in `format` (sent as given) to the temporary directory
    // as "zumli-subtitle-<file id>.<format in lower case>", replacing an
    // earlier one; returns the file's address. The format names the file, so
    // only 1 to 8 ASCII letters and digits are accepted (else
    // OpenSubtitlesFileError, before any request).
    QCoro::Task<QUrl> downloadSubtitle(qint64 fileId, QString format);
    // Searches by IMDb id and downloads the first entry's first file.
    QCoro::Task<QUrl> downloadFirstSubtitle(QString imdbId, QStringList languages,
        std::optional<int> seasonNumber, std::optional<int> episodeNumber, QString format);

    // Logs in; on success stores the token and the user name as passed and
    // publishes the name and the daily allowance. A failure changes nothing.
    QCoro::Task<void> login(QString username, QString password);
    // Tells the server (when a non-empty token is stored; its answer is
    // ignored), then forgets the token, the name and the allowance. Never fails.
    QCoro::Task<void> logout();

    // True when a token item exists, whatever its value.
    bool hasStoredToken() const;

    std::optional<QString> loggedInUsername() const { return m_loggedInUsername; }
    void setLoggedInUsername(std::optional<QString> username);
    std::optional<qint64> allowedDownloads() const { return m_allowedDownloads; }
    void setAllowedDownloads(std::optional<qint64> allowed);

    // For QML: the value, or undefined when absent.
    QVariant loggedInUsernameValue() const;
    QVariant allowedDownloadsValue() const;

signals:
    void loggedInUsernameChanged();
    void allowedDownloadsChanged();

private:
    QCoro::Task<QList<SubtitleEntry>> search(QList<std::pair<QString, QString>> leadingItems,
        QStringList languages, std::optional<int> year, std::optional<int> seasonNumber,
        std::optional<int> episodeNumber);
    QUrl endpointPath(const QString &component) const;
    std::optional<QString> storedToken() const;
    // Sends a request on the calling thread's network manager and waits for
    // it; throws OpenSubtitlesTransportError when no response came.
    QCoro::Task<std::pair<int, QByteArray>> exchange(
        QNetworkRequest request, QByteArray method, QByteArray body = {});
    // The response handling shared by every API request.
    template<typename T> static T handle(int status, const QByteArray &body);

    const Configuration m_config;
    Keychain &m_keychain;
    Preferences &m_preferences;
    std::optional<QString> m_loggedInUsername;
    std::optional<qint64> m_allowedDownloads;
};
