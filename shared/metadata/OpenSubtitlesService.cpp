/*
 * Wraps the OpenSubtitles REST API: it builds query strings and JSON bodies, sends them through a
 * per-thread network manager with idle, total and size limits, turns HTTP statuses into errors and
 * decodes successful bodies into records. Every search runs through search, then exchange, then
 * handle. A download first posts for a link, then fetches that link without API headers and writes
 * the bytes atomically into the temporary directory. Login and logout keep the token in the
 * keychain and the user name in preferences, publish the name and allowance through signals, and
 * assert that they run on the service's own thread.
 */
#include "OpenSubtitlesService.h"

#include "shared/platform/ApplicationInfo.h"
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/platform/Keychain.h"
#include "shared/platform/NetworkWorkerThread.h"
#include "shared/platform/Preferences.h"
#include "shared/platform/StandardDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>
#include <QThreadStorage>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

const QString OpenSubtitlesService::keychainService = QStringLiteral("dur.azuvadu.redazodi");
const QString OpenSubtitlesService::tokenAccount = QStringLiteral("opensubtitles.token");
const QString OpenSubtitlesService::usernamePreferenceKey = QStringLiteral("opensubtitles_username");

namespace {

// One network manager per thread: a manager serves only its own thread.
QNetworkAccessManager *threadNetwork()
{
    // The manager is created lazily on a thread's first request; QThreadStorage deletes a stored
    // pointer when its thread finishes, so each manager lives and dies with its thread.
    static QThreadStorage<QNetworkAccessManager *> storage;
    if (!storage.hasLocalData())
        storage.setLocalData(new QNetworkAccessManager);
    return storage.localData();
}

// Releases the reply with deleteLater instead of delete, because the coroutine is resumed from the
// reply's own finished signal and may drop the reply while that signal is still being delivered.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// The body as UTF-8 text; absent when it is not valid UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    // Stateless decoding treats the bytes as one complete input, so an invalid or cut-off sequence
    // (a lone 0xFF byte, for instance) sets hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Errors that QNetworkReply derives from the HTTP status of a response that
// did arrive (as opposed to failures of the connection or the transfer).
bool isStatusError(QNetworkReply::NetworkError error)
{
    // Qt sets codes in 201–299, codes in 401–499 and ProtocolInvalidOperationError from an HTTP
    // status; a 404, for example, yields ContentNotFoundError (203). Such a reply still has a
    // status and body that the caller should see.
    const int code = int(error);
    return error == QNetworkReply::NoError || (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
        || error == QNetworkReply::ProtocolInvalidOperationError;
}

// Query values: everything but unreserved characters and a few harmless
// delimiters is percent-encoded; "&", "=", "#" and "+" always are (a "+"
// would otherwise reach the server as a blank).
QByteArray queryComponent(const QString &text)
{
    // Example: "Tom & Jerry+" becomes "Tom%20%26%20Jerry%2B", while a comma stays literal, so
    // "en,fr" is sent unchanged.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("!$'()*,;:@/?"));
}

QByteArray jsonBody(const QJsonObject &object)
{
    // Compact form: the body carries no indentation or newlines.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QUrl OpenSubtitlesService::endpoint()
{
    QString origin = ApplicationInfo::value(QStringLiteral("OPENSUBTITLES_BASE")).trimmed();
    if (origin.isEmpty())
        origin = QStringLiteral("https://api.opensubtitles.com");
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return QUrl(origin);
}

OpenSubtitlesService::Configuration OpenSubtitlesService::Configuration::fromApplication()
{
    Configuration config;
    QUrl base = endpoint();
    base.setPath(base.path() + QStringLiteral("/api/v1"));
    config.baseURL = base;
    config.apiKey = ApplicationInfo::value(QStringLiteral("OPENSUBTITLES_API_KEY"));
    QString version = ApplicationInfo::version();
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    // An empty version falls back to "1.0" so the agent never ends in a bare "v".
    config.userAgent = QStringLiteral("ZumliTV v") + version;
    return config;
}

OpenSubtitlesService &OpenSubtitlesService::shared()
{
    // The instance is built once (local static initialisation is thread-safe) and moved to the
    // application's thread, so the thread check in login and logout refers to the main thread even
    // when the first call comes from a worker.
    static OpenSubtitlesService *instance = [] {
        auto *service = new OpenSubtitlesService(
            Configuration::fromApplication(), Keychain::shared(), Preferences::shared());
        if (QCoreApplication *app = QCoreApplication::instance())
            service->moveToThread(app->thread());
        return service;
    }();
    return *instance;
}

OpenSubtitlesService::OpenSubtitlesService(
    Configuration configuration, Keychain &keychain, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_config(std::move(configuration))
    , m_keychain(keychain)
    , m_preferences(preferences)
{
    // Only the name is restored at construction; the allowance stays absent until a successful
    // login.
    m_loggedInUsername = m_preferences.string(usernamePreferenceKey);
}

OpenSubtitlesService::~OpenSubtitlesService() = default;

QUrl OpenSubtitlesService::endpointPath(const QString &component) const
{
    QUrl url = m_config.baseURL;
    QString path = url.path();
    // Exactly one slash joins base path and component: "/api/v1" plus "subtitles" gives
    // "/api/v1/subtitles".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + component);
    return url;
}

std::optional<QString> OpenSubtitlesService::storedToken() const
{
    // Read from the keychain on every call, so a token saved or removed elsewhere takes effect on
    // the next request.
    return m_keychain.load(keychainService, tokenAccount);
}

bool OpenSubtitlesService::hasStoredToken() const
{
    return storedToken().has_value();
}

QNetworkRequest OpenSubtitlesService::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Api-Key", m_config.apiKey.toUtf8());
    request.setRawHeader("User-Agent", m_config.userAgent.toUtf8());
    request.setRawHeader("Accept", "application/json");
    // A stored but empty token still produces the header, as "Bearer " with nothing after it.
    if (const auto token = storedToken())
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    return request;
}

QCoro::Task<std::pair<int, QByteArray>> OpenSubtitlesService::exchange(
    QNetworkRequest request, QByteArray method, QByteArray body)
{
    // The client waits at most `idleTimeoutMs` for further data (never longer
    // than the request's own limit) and `resourceTimeoutMs` for everything.
    request.setTransferTimeout(std::min(m_config.idleTimeoutMs, m_config.requestTimeoutMs));
    QNetworkAccessManager *network = threadNetwork();
    // GET goes through get(); any other verb (POST, DELETE) goes through sendCustomRequest with
    // the body.
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        method == "GET" ? network->get(request) : network->sendCustomRequest(request, method, body));

    // The timer lives in the coroutine frame. When it fires it aborts the reply, and the resulting
    // OperationCanceledError is reported below as a timeout.
    QTimer resourceTimer;
    resourceTimer.setSingleShot(true);
    QObject::connect(&resourceTimer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    resourceTimer.start(m_config.resourceTimeoutMs);
    // The flag is shared with the callback given to watchTransferSize and is read only after the
    // reply finishes.
    auto tooLarge = std::make_shared<bool>(false);
    watchTransferSize(reply.get(), m_config.maxResponseBytes, [tooLarge] { *tooLarge = true; });

    co_await reply.get();
    resourceTimer.stop();
    // Checked before the status, so an oversized answer fails with DownloadTooLargeError whatever
    // its status or error.
    if (*tooLarge)
        throw DownloadTooLargeError(m_config.maxResponseBytes);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Three outcomes: a reply without an HTTP status and without an error returns status 0; a
    // connection or transfer failure throws, even after headers arrived; a status with a
    // status-derived error, or none, is returned with its body.
    if (!status.isValid() || !isStatusError(error)) {
        if (error == QNetworkReply::NoError)
            co_return std::pair<int, QByteArray>(0, QByteArray()); // an answer that is not HTTP
        const bool timedOut
            = error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
        throw OpenSubtitlesTransportError(
            int(error), timedOut ? QStringLiteral("The request timed out.") : reply->errorString());
    }
    // An error status is returned rather than thrown so that handle can build an error carrying
    // the server's message, for example a 401 with its JSON text.
    co_return std::pair<int, QByteArray>(status.toInt(), reply->readAll());
}

template<typename T> T OpenSubtitlesService::handle(int status, const QByteArray &body)
{
    // Status 0 (a non-HTTP answer) becomes an HTTP error with no body. Any status outside 200–299
    // carries the body only when it is valid UTF-8. Only a 2xx body is decoded into T.
    if (status == 0)
        throw OpenSubtitlesError::http(0, std::nullopt);
    if (status < 200 || status > 299)
        throw OpenSubtitlesError::http(status, utf8Text(body));
    return OpenSubtitles::decodeBody<T>(body);
}

QCoro::Task<QList<OpenSubtitlesService::SubtitleEntry>> OpenSubtitlesService::search(
    QList<std::pair<QString, QString>> leadingItems, QStringList languages, std::optional<int> year,
    std::optional<int> seasonNumber, std::optional<int> episodeNumber)
{
    if (!isConfigured())
        throw OpenSubtitlesError::notConfigured();

    // Parameter order is the leading items, then languages, year, season, episode and the fixed
    // ordering. For example, query "Alien", languages en and fr, year 1979 gives
    // "query=Alien&languages=en,fr&year=1979&order_by=download_count&order_direction=desc".
    QList<std::pair<QString, QString>> items = std::move(leadingItems);
    if (!languages.isEmpty())
        items.append({ QStringLiteral("languages"), languages.join(QLatin1Char(',')) });
    if (year)
        items.append({ QStringLiteral("year"), QString::number(*year) });
    if (seasonNumber)
        items.append({ QStringLiteral("season_number"), QString::number(*seasonNumber) });
    if (episodeNumber)
        items.append({ QStringLiteral("episode_number"), QString::number(*episodeNumber) });
    items.append({ QStringLiteral("order_by"), QStringLiteral("download_count") });
    items.append({ QStringLiteral("order_direction"), QStringLiteral("desc") });

    QByteArray query;
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += queryComponent(name) + '=' + queryComponent(value);
    }
    QUrl url = endpointPath(QStringLiteral("subtitles"));
    // After encoding, the query is pure ASCII, so Latin-1 conversion is lossless. Strict mode
    // makes malformed percent-encoding invalidate the URL.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    // A base URL without a host fails here, before any request is sent.
    if (!url.isValid() || url.host().isEmpty())
        throw OpenSubtitlesError::invalidURL();

    const auto [status, body] = co_await exchange(makeRequest(url), "GET");
    // Only the page's data list is returned; the rest of the page is discarded.
    co_return handle<SearchPage>(status, body).data;
}

QCoro::Task<QList<OpenSubtitlesService::SubtitleEntry>> OpenSubtitlesService::searchByTMDBId(
    qint64 tmdbId, QStringList languages, std::optional<int> seasonNumber, std::optional<int> episodeNumber)
{
    // With a season the id is the series' id.
    QList<std::pair<QString, QString>> leading;
    leading.append({ seasonNumber ? QStringLiteral("parent_tmdb_id") : QStringLiteral("tmdb_id"),
        QString::number(tmdbId) });
    // Not a coroutine: it hands back search's task directly, after moving the arguments into it.
    return search(std::move(leading), std::move(languages), std::nullopt, seasonNumber, episodeNumber);
}

QCoro::Task<QList<OpenSubtitlesService::SubtitleEntry>> OpenSubtitlesService::searchByIMDbId(
    QString imdbId, QStringList languages, std::optional<int> seasonNumber, std::optional<int> episodeNumber)
{
    QString digits = imdbId;
    // The prefix is matched case-insensitively: "tt0078748" and "TT0078748" both become "0078748",
    // which is sent as 78748.
    if (digits.toLower().startsWith(QLatin1String("tt")))
        digits = digits.mid(2);
    // A base-10 number (optional sign, digits only); leading zeros vanish.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    // Empty text, letters such as "12ab", or a value beyond qint64 leave ok false. A sign is
    // accepted, so "-5" passes as -5.
    const qint64 value = number.match(digits).hasMatch() ? digits.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw OpenSubtitlesError::invalidIMDBId();
    QList<std::pair<QString, QString>> leading;
    leading.append({ QStringLiteral("imdb_id"), QString::number(value) });
    co_return co_await search(
        std::move(leading), std::move(languages), std::nullopt, seasonNumber, episodeNumber);
}

QCoro::Task<QList<OpenSubtitlesService::SubtitleEntry>> OpenSubtitlesService::searchByQuery(QString query,
    QStringList languages, std::optional<int> year, std::optional<int> seasonNumber,
    std::optional<int> episodeNumber)
{
    QList<std::pair<QString, QString>> leading;
    // The text is passed raw; search percent-encodes it together with every other value.
    leading.append({ QStringLiteral("query"), std::move(query) });
    return search(std::move(leading), std::move(languages), year, seasonNumber, episodeNumber);
}

QCoro::Task<QUrl> OpenSubtitlesService::downloadSubtitle(qint64 fileId, QString format)
{
    if (!isConfigured())
        throw OpenSubtitlesError::notConfigured();
    // The format becomes the file's extension: nothing that could leave the
    // temporary directory or make a strange name.
    static const QRegularExpression extension(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{1,8}")));
    // A format such as "srt" passes, while "../x", "s r t" or nine characters fail; the message
    // quotes at most 32 characters of it.
    if (!extension.match(format).hasMatch())
        throw OpenSubtitlesFileError(
            QStringLiteral("Unsupported subtitle format \"%1\"").arg(format.left(32)));

    QNetworkRequest request = makeRequest(endpointPath(QStringLiteral("download")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // For file 123 in "srt" the body is {"file_id":123,"sub_format":"srt"}.
    const QByteArray body = jsonBody(
        QJsonObject { { QStringLiteral("file_id"), fileId }, { QStringLiteral("sub_format"), format } });
    const auto [status, answer] = co_await exchange(request, "POST", body);
    const DownloadResponse response = handle<DownloadResponse>(status, answer);

    const QUrl link(response.link, QUrl::StrictMode);
    // An empty link is rejected even if it parses, so a missing link reports an invalid URL.
    if (response.link.isEmpty() || !link.isValid())
        throw OpenSubtitlesError::invalidURL();
    // Only an HTTP answer can carry the file; another scheme (file:, ftp:,
    // a relative link) is treated as the non-HTTP response it would give,
    // without touching anything it points at.
    const QString scheme = link.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || link.host().isEmpty())
        throw OpenSubtitlesError::http(0, std::nullopt);

    // The link is fetched plainly, without the API's headers.
    const auto [fileStatus, bytes] = co_await exchange(QNetworkRequest(link), "GET");
    // Same status handling as handle, but the successful body is the subtitle itself and is not
    // decoded.
    if (fileStatus == 0)
        throw OpenSubtitlesError::http(0, std::nullopt);
    if (fileStatus < 200 || fileStatus > 299)
        throw OpenSubtitlesError::http(fileStatus, utf8Text(bytes));

    // File 123 with format "SRT" is saved as "zumli-subtitle-123.srt" in the temporary directory.
    const QString path = QDir(StandardDirectories::temporary())
                             .filePath(QStringLiteral("zumli-subtitle-") + QString::number(fileId)
                                 + QLatin1Char('.') + format.toLower());
    QFile::remove(path); // a failure is fine: the atomic write replaces it
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it only on commit, so a short write or a
    // failed commit leaves no partial file at the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OpenSubtitlesFileError(QStringLiteral("Could not write the subtitle file %1: %2")
                                         .arg(QDir::toNativeSeparators(path), file.errorString()));
    co_return QUrl::fromLocalFile(path);
}

QCoro::Task<QUrl> OpenSubtitlesService::downloadFirstSubtitle(QString imdbId, QStringList languages,
    std::optional<int> seasonNumber, std::optional<int> episodeNumber, QString format)
{
    const QList<SubtitleEntry> entries
        = co_await searchByIMDbId(std::move(imdbId), std::move(languages), seasonNumber, episodeNumber);
    // Searches sort by download count, highest first, so the first entry is the most downloaded.
    if (entries.isEmpty())
        throw OpenSubtitlesError::noResults();
    const std::optional<qint64> fileId = entries.first().firstFileId();
    if (!fileId)
        throw OpenSubtitlesError::noDownloadableFile();
    co_return co_await downloadSubtitle(*fileId, std::move(format));
}

QCoro::Task<void> OpenSubtitlesService::login(QString username, QString password)
{
    // Q_ASSERT_X only checks in debug builds; release builds do not check the thread.
    Q_ASSERT_X(QThread::currentThread() == thread(), "OpenSubtitlesService::login",
        "the account belongs to the service's thread");
    if (!isConfigured())
        throw OpenSubtitlesError::notConfigured();

    // Built here rather than by makeRequest: a login never carries a token.
    QNetworkRequest request(endpointPath(QStringLiteral("login")));
    // Same Api-Key, User-Agent and Accept headers as makeRequest, but never an Authorization
    // header.
    request.setRawHeader("Api-Key", m_config.apiKey.toUtf8());
    request.setRawHeader("User-Agent", m_config.userAgent.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = jsonBody(
        QJsonObject { { QStringLiteral("username"), username }, { QStringLiteral("password"), password } });

    const auto [status, answer] = co_await exchange(request, "POST", body);
    const OpenSubtitles::LoginResponse response = handle<OpenSubtitles::LoginResponse>(status, answer);

    // The name is stored and published even if saving the token fails.
    m_keychain.save(keychainService, tokenAccount, response.token); // a failure is not reported
    m_preferences.setString(usernamePreferenceKey, username);
    setLoggedInUsername(username);
    // The allowance is cleared when the response has no user object.
    setAllowedDownloads(response.user ? response.user->allowedDownloads : std::nullopt);
}

QCoro::Task<void> OpenSubtitlesService::logout()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "OpenSubtitlesService::logout",
        "the account belongs to the service's thread");
    const std::optional<QString> token = storedToken();
    // With no token, or an empty one, the server is not contacted, and only local state is
    // cleared.
    if (token && !token->isEmpty()) {
        QNetworkRequest request = makeRequest(endpointPath(QStringLiteral("logout")));
        try {
            // An error status does not throw here, since exchange returns it; any ZumliError
            // thrown on the way is swallowed.
            co_await exchange(request, "DELETE");
        } catch (const ZumliError &) {
            // The server's answer does not matter: the local state is cleared.
        }
    }
    // Clearing runs after the server call because that call needs the stored token in its
    // Authorization header.
    m_keychain.remove(keychainService, tokenAccount);
    m_preferences.remove(usernamePreferenceKey);
    setLoggedInUsername(std::nullopt);
    setAllowedDownloads(std::nullopt);
}

void OpenSubtitlesService::setLoggedInUsername(std::optional<QString> username)
{
    // Emits even when the value did not change.
    m_loggedInUsername = std::move(username);
    emit loggedInUsernameChanged();
}

void OpenSubtitlesService::setAllowedDownloads(std::optional<qint64> allowed)
{
    m_allowedDownloads = allowed;
    // Emits even when the value did not change.
    emit allowedDownloadsChanged();
}

QVariant OpenSubtitlesService::loggedInUsernameValue() const
{
    // An absent value becomes an invalid QVariant.
    return m_loggedInUsername ? QVariant(*m_loggedInUsername) : QVariant();
}

QVariant OpenSubtitlesService::allowedDownloadsValue() const
{
    return m_allowedDownloads ? QVariant(*m_allowedDownloads) : QVariant();
}
