/*
 * Talks to a panel's player_api.php over HTTP. Requests are built from the stored credentials, run
 * on a dedicated network thread by XtreamNetworkWorker, and handed back to the awaiting coroutine
 * as a Transfer through a ThreadHandoff. performRequestErased() sorts each Transfer, decodes
 * successful bodies on a small thread pool, and retries failures after doubling waits up to
 * maxRetries, throwing some failures at once. The XtreamDecoding functions turn bodies into model
 * lists and records, and each fetch operation pairs an action string with one of them. The
 * credentials are guarded by a mutex and copied out for each request.
 */
#include "shared/providers/XtreamAPIService.h"

#include "shared/model/JsonReader.h"
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/platform/NetworkWorkerThread.h"
#include "shared/platform/ThreadHandoff.h"
#include "shared/providers/XtreamAnswerBody.h"
#include "shared/providers/XtreamJson.h"
#include "shared/providers/XtreamListDecoding.h"
#include "shared/providers/XtreamLiveResponses.h"
#include "shared/providers/XtreamMovieResponses.h"
#include "shared/providers/XtreamSeriesResponses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>

#include <qcoro/qcorotimer.h>

#include <atomic>
#include <set>

// ---------------------------------------------------------------------------
// Transfers on the network thread

struct XtreamAPIService::Transfer
{
    enum class Kind {
        Response, // an HTTP answer: `status` and `body`
        Failed, // the transfer failed: `error` describes it
        NotHttp, // an answer without an HTTP status
        Cancelled, // the caller cancelled
        TooLarge, // the answer passed the size bound: `error` describes it
    };
    Kind kind = Kind::Failed;
    int status = 0;
    QByteArray body;
    QString error;
    // Failed: the network layer's code for `error`.
    QNetworkReply::NetworkError code = QNetworkReply::NoError;
};

namespace {

// Shared by shared_ptr between the coroutine's side and the network thread, so it lives until both
// have let go. After start, only `cancelled` and `arrival` are used from both sides; the fields
// below are touched only by the network thread.
struct RequestHandle
{
    QUrl url;
    ThreadHandoff<XtreamAPIService::Transfer> arrival;
    std::atomic<bool> cancelled { false };
    // Network thread only:
    QPointer<QNetworkReply> reply;
    XtreamAnswerBody body;
    bool timedOut = false;
    bool tooLarge = false;
    // Set by finish(), so a transfer is delivered at most once, whichever end signal arrives
    // first.
    bool done = false;
};

QString timeoutDescription()
{
    return QStringLiteral("The request timed out.");
}

} // namespace

// Owns the network manager; lives on the client's network thread.
class XtreamNetworkWorker : public NetworkWorkerThread
{
public:
    XtreamNetworkWorker(XtreamAPIService::NetworkManagerFactory factory,
        std::chrono::milliseconds requestTimeout, std::chrono::milliseconds resourceTimeout, qint64 maxBytes)
        : NetworkWorkerThread(QStringLiteral("XtreamNetwork"), std::move(factory))
        , m_requestTimeout(requestTimeout)
        , m_resourceTimeout(resourceTimeout)
        , m_maxBytes(maxBytes)
    { }

    ~XtreamNetworkWorker() override
    {
        // Abort what is still running and drop the manager on its own thread.
        stop([this] {
            // m_active holds weak pointers, so handles that are already released are skipped here.
            for (const auto &weak : m_active) {
                if (auto handle = weak.lock(); handle && handle->reply)
                    handle->reply->abort();
            }
        });
    }

    void start(const std::shared_ptr<RequestHandle> &handle)
    {
        // All work on a handle runs on the worker's thread through post, which keeps the reply and
        // the body on that thread.
        post([this, handle] { begin(handle); });
    }

    void cancel(const std::shared_ptr<RequestHandle> &handle)
    {
        // The flag is set at once, so a request not yet begun finishes as Cancelled in begin(). A
        // running one is aborted on its own thread, and classify() then reports Cancelled unless a
        // timeout was flagged first.
        handle->cancelled = true;
        post([handle] {
            if (handle->reply)
                handle->reply->abort();
        });
    }

private:
    using Transfer = XtreamAPIService::Transfer;

    static void finish(const std::shared_ptr<RequestHandle> &handle, Transfer transfer)
    {
        // A second end signal for the same handle is ignored here.
        if (handle->done)
            return;
        handle->done = true;
        handle->arrival.deliver(std::move(transfer));
    }

    void begin(const std::shared_ptr<RequestHandle> &handle)
    {
        if (handle->cancelled) {
            finish(handle, Transfer { Transfer::Kind::Cancelled, 0, {}, {} });
            return;
        }
        QNetworkReply *reply = manager()->get(QNetworkRequest(handle->url));
        handle->reply = reply;
        // Kept weakly so the destructor can abort replies that are still running without keeping
        // their handles alive.
        m_active.push_back(handle);

        watchTransferTimeouts(
            reply, m_requestTimeout, m_resourceTimeout, [handle] { handle->timedOut = true; });
        // The whole answer is held until it ends: bounded.
        watchTransferSize(reply, m_maxBytes, [handle] { handle->tooLarge = true; });
        // Taken out of the reply as it arrives (the bound above counts the
        // bytes received).
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, handle, reply] {
            // Passes the announced length (0 when the header is absent) and the size bound to the
            // body.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            handle->body.expect(length.isValid() ? length.toLongLong() : 0, m_maxBytes);
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [handle, reply] { handle->body.take(*reply); });
        // The reply is held by QPointer: if the reply is gone, or the handle was already delivered
        // by the other end signal, the call does nothing.
        auto ended = [this, handle, reply = QPointer<QNetworkReply>(reply)] {
            if (!reply || handle->done)
                return;
            finish(handle, classify(*handle, reply, m_maxBytes));
            // Drops this handle, and any that have expired, from the active list.
            std::erase_if(m_active, [&](const std::weak_ptr<RequestHandle> &w) {
                auto h = w.lock();
                return !h || h == handle;
            });
            // deleteLater, because this runs inside one of the reply's own signal handlers.
            reply->deleteLater();
        };
        QObject::connect(reply, &QNetworkReply::finished, this, ended);
        endWhenFailedOnItsOwn(reply, this, ended);
    }

    // The HTTP status decides first: Qt reports 4xx and 5xx answers as errors
    // too, but they are answers.
    static Transfer classify(RequestHandle &handle, QNetworkReply *reply, qint64 maxBytes)
    {
        // Order matters. A flagged size overrun or timeout is reported as itself even when the
        // reply ended as OperationCanceledError, but a cancel by the caller outranks the size
        // flag.
        if (handle.tooLarge && !handle.cancelled)
            return Transfer { Transfer::Kind::TooLarge, 0, {}, DownloadTooLargeError(maxBytes).message() };
        if (handle.timedOut)
            return Transfer { Transfer::Kind::Failed, 0, {}, timeoutDescription(), QNetworkReply::TimeoutError };
        if (handle.cancelled || reply->error() == QNetworkReply::OperationCanceledError)
            return Transfer { Transfer::Kind::Cancelled, 0, {}, {} };
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            const int code = status.toInt();
            // A status other than 200 is an answer whatever error Qt reports, so 404 gives a
            // Response with status 404. A 200 that comes with an error gives Failed with status
            // 200.
            if (code != 200 || reply->error() == QNetworkReply::NoError) {
                // Takes what arrived after the last readyRead before the body is released.
                handle.body.take(*reply);
                return Transfer { Transfer::Kind::Response, code, handle.body.release(), {} };
            }
            return Transfer { Transfer::Kind::Failed, code, {}, reply->errorString(), reply->error() };
        }
        if (reply->error() != QNetworkReply::NoError)
            return Transfer { Transfer::Kind::Failed, 0, {}, reply->errorString(), reply->error() };
        return Transfer { Transfer::Kind::NotHttp, 0, {}, {} };
    }

    std::chrono::milliseconds m_requestTimeout;
    std::chrono::milliseconds m_resourceTimeout;
    qint64 m_maxBytes;
    std::vector<std::weak_ptr<RequestHandle>> m_active;
};

// ---------------------------------------------------------------------------
// Construction and credentials

XtreamAPIService::XtreamAPIService()
    : XtreamAPIService(Options {})
{ }

XtreamAPIService::XtreamAPIService(Options options)
    : m_options(std::move(options))
{
    // Without an injected sleeper, the waits between retries run on a real timer.
    if (!m_options.sleeper) {
        m_options.sleeper = [](std::chrono::milliseconds duration) -> QCoro::Task<> {
            QCoro::Task<> timer = QCoro::sleepFor(duration);
            co_await timer;
        };
    }
    m_decodePool = std::make_unique<QThreadPool>();
    // Half the ideal thread count, kept between 2 and 4: 12 cores give 4, and 2 cores give 2.
    m_decodePool->setMaxThreadCount(qBound(2, QThread::idealThreadCount() / 2, 4));
    m_decodePool->setObjectName(QStringLiteral("XtreamDecode"));
    m_worker = std::make_unique<XtreamNetworkWorker>(m_options.networkManagerFactory,
        m_options.requestTimeout, m_options.resourceTimeout, m_options.maxBytes);
}

XtreamAPIService::~XtreamAPIService() = default;

XtreamAPIService &XtreamAPIService::shared()
{
    // Created on the first call and never deleted, so it is not torn down during static
    // destruction; the initialisation of the static local is thread-safe.
    static XtreamAPIService *instance = new XtreamAPIService();
    return *instance;
}

void XtreamAPIService::configure(const QString &baseURL, const QString &username, const QString &password)
{
    // All credential access takes m_mutex, so a request copies a consistent set of the three
    // values.
    QMutexLocker lock(&m_mutex);
    m_credentials = Credentials { baseURL, username, password };
}

XtreamAPIService::Credentials XtreamAPIService::credentials() const
{
    QMutexLocker lock(&m_mutex);
    return m_credentials;
}

std::optional<QString> XtreamAPIService::baseURL() const
{
    QMutexLocker lock(&m_mutex);
    return m_credentials.baseURL;
}

std::optional<QString> XtreamAPIService::username() const
{
    QMutexLocker lock(&m_mutex);
    return m_credentials.username;
}

std::optional<QString> XtreamAPIService::password() const
{
    QMutexLocker lock(&m_mutex);
    return m_credentials.password;
}

void XtreamAPIService::setBaseURL(std::optional<QString> value)
{
    QMutexLocker lock(&m_mutex);
    m_credentials.baseURL = std::move(value);
}

void XtreamAPIService::setUsername(std::optional<QString> value)
{
    QMutexLocker lock(&m_mutex);
    m_credentials.username = std::move(value);
}

void XtreamAPIService::setPassword(std::optional<QString> value)
{
    QMutexLocker lock(&m_mutex);
    m_credentials.password = std::move(value);
}

// ---------------------------------------------------------------------------
// Addresses

namespace {

// A query value: everything but the unreserved characters is encoded, so
// "&", "=", "+", "#" and blanks reach the server as written.
QString queryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A path segment: "/", "?", "#", "%" and blanks are encoded; the other
// characters RFC 3986 allows in a segment stay.
QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$&'()*+,;=:@")));
}

std::optional<QUrl> parseHttpURL(const QString &text)
{
    // StrictMode rejects malformed text rather than correcting it. A URL with no host, or a scheme
    // other than http or https (in any case), gives no URL.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> XtreamAPIService::requestURL(const Credentials &c, const QString &action)
{
    if (!c.baseURL || !c.username || !c.password)
        return std::nullopt;
    QString base = c.baseURL->trimmed();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString text = base + QLatin1String("/player_api.php?username=") + queryValue(*c.username)
        + QLatin1String("&password=") + queryValue(*c.password);
    if (!action.isEmpty())
        text += QLatin1String("&action=") + action;
    return parseHttpURL(text);
}

std::optional<QUrl> XtreamAPIService::xmltvURL() const
{
    const Credentials c = credentials();
    // The same credential check as requestURL, for the xmltv.php address.
    if (!c.baseURL || !c.username || !c.password)
        return std::nullopt;
    return parseHttpURL(*c.baseURL + QLatin1String("/xmltv.php?username=") + queryValue(*c.username)
        + QLatin1String("&password=") + queryValue(*c.password));
}

std::optional<QString> XtreamAPIService::streamURL(qint64 streamId, const QString &streamType,
    const std::optional<QString> &directSource, const std::optional<QString> &customSid,
    const std::optional<QString> &containerExtension, const std::optional<QString> &extensionOverride) const
{
    // A non-empty directSource is returned as it is. Otherwise the address is
    // base/type/user/password/name.extension: raw streams go under live, a non-empty customSid
    // replaces the number, and the extension comes from the override, then the container, then ts
    // for live and m3u8 for other types. Live stream 42 with no extensions gives
    // base/live/user/password/42.ts.
    if (directSource && !directSource->isEmpty())
        return *directSource;
    const Credentials c = credentials();
    if (!c.baseURL || !c.username || !c.password)
        return std::nullopt;
    const QString type = streamType.toLower();
    const QString pathType = type == QLatin1String("raw") ? QStringLiteral("live") : type;
    const QString name = customSid && !customSid->isEmpty() ? *customSid : QString::number(streamId);
    QString extension;
    if (extensionOverride && !extensionOverride->isEmpty())
        extension = *extensionOverride;
    else if (containerExtension && !containerExtension->isEmpty())
        extension = *containerExtension;
    else
        extension = type == QLatin1String("live") ? QStringLiteral("ts") : QStringLiteral("m3u8");
    // The user name and password go in as encoded path segments, so a "/" in either cannot add a
    // segment.
    return *c.baseURL + QLatin1Char('/') + pathType + QLatin1Char('/') + pathSegment(*c.username)
        + QLatin1Char('/') + pathSegment(*c.password) + QLatin1Char('/') + name + QLatin1Char('.')
        + extension;
}

// ---------------------------------------------------------------------------
// The request pipeline

QCoro::Task<XtreamAPIService::Transfer> XtreamAPIService::transfer(QUrl url, std::stop_token stop)
{
    // If stop was already requested, the stop callback runs at once, before start(), and begin()
    // then finishes the handle as Cancelled. The callback is unregistered when onStop leaves scope
    // after the result arrives.
    auto handle = std::make_shared<RequestHandle>();
    handle->url = std::move(url);
    XtreamNetworkWorker *worker = m_worker.get();
    std::stop_callback onStop(stop, [worker, handle] { worker->cancel(handle); });
    worker->start(handle);
    Transfer result = co_await handle->arrival;
    co_return result;
}

namespace {

// The retry loop throws these kinds at once instead of trying again.
bool isPassedOn(APIError::Kind kind)
{
    switch (kind) {
    case APIError::Kind::invalidURL:
    case APIError::Kind::noData:
    case APIError::Kind::decodingError:
    case APIError::Kind::authenticationFailed:
        return true;
    default:
        return false;
    }
}

// Carries the decode result out of the pool thread as a value: exceptions are caught there and
// turned into apiError or description.
struct DecodeOutcome
{
    std::shared_ptr<void> value;
    std::optional<APIError> apiError;
    QString description;
};

} // namespace

XtreamDecodeFailure::XtreamDecodeFailure()
    : ZumliError(QStringLiteral("The data couldn’t be read because it isn’t in the correct format."))
{ }

QCoro::Task<std::shared_ptr<void>> XtreamAPIService::performRequestErased(
    QString action, bool sanitize, ErasedDecoder decode, std::stop_token stop)
{
    // Makes up to maxRetries attempts. A cancel, an oversize answer or a kind that isPassedOn()
    // accepts ends the call at once; other failures wait 1 s after the first attempt, 2 s after
    // the second, and so on, with no wait after the last.
    const auto url = requestURL(credentials(), action);
    if (!url)
        throw APIError::invalidURL();

    for (int attempt = 0;; ++attempt) {
        if (stop.stop_requested())
            throw APIError::networkError(APIError::cancellationDetail());

        std::optional<APIError> apiFailure;
        QString description;
        QCoro::Task<Transfer> pending = transfer(*url, stop);
        const Transfer t = co_await pending;
        switch (t.kind) {
        case Transfer::Kind::Cancelled:
            throw APIError::networkError(APIError::cancellationDetail());
        case Transfer::Kind::TooLarge:
            throw APIError::tooLarge(m_options.maxBytes); // another attempt would bring as much again
        case Transfer::Kind::Failed:
            apiFailure = APIError::transferFailed(t.code, t.error);
            break;
        case Transfer::Kind::NotHttp:
            apiFailure = APIError::invalidResponse();
            break;
        case Transfer::Kind::Response:
            if (t.status != 200) {
                apiFailure = APIError::httpStatus(t.status);
                break;
            }
            {
                // The lambda holds its own reference to the body while this coroutine waits.
                const QByteArray body = t.body;
                auto work = [decode, body, sanitize]() -> DecodeOutcome {
                    try {
                        return DecodeOutcome { decode(body, sanitize), std::nullopt, {} };
                    } catch (const APIError &e) {
                        return DecodeOutcome { nullptr, e, {} };
                    } catch (const ZumliError &e) {
                        return DecodeOutcome { nullptr, std::nullopt, e.message() };
                    } catch (const std::exception &e) {
                        return DecodeOutcome { nullptr, std::nullopt, QString::fromUtf8(e.what()) };
                    }
                };
                auto decoding = std::make_shared<ThreadHandoff<DecodeOutcome>>();
                // Decoding runs on the pool, off the caller's thread; the handoff brings the
                // outcome back to this coroutine.
                m_decodePool->start([decoding, work = std::move(work)] { decoding->deliver(work()); });
                DecodeOutcome outcome = co_await *decoding;
                // A null value means the decoder threw; the outcome then holds either an APIError
                // or a message.
                if (outcome.value)
                    co_return outcome.value;
                apiFailure = std::move(outcome.apiError);
                description = outcome.description;
            }
            break;
        }

        if (apiFailure && isPassedOn(apiFailure->kind()))
            throw *apiFailure;
        // The last failure's own words become the detail of the network
        // error; a network error passes on its detail, not its prefixed text.
        if (apiFailure) {
            // A network error contributes its bare detail and any other failure its full
            // description. A decoder that threw something other than an APIError leaves the
            // message caught on the pool.
            description = apiFailure->kind() == APIError::Kind::networkError ? apiFailure->detail()
                                                                             : apiFailure->errorDescription();
        }
        if (attempt + 1 < maxRetries) {
            const std::chrono::milliseconds wait = std::chrono::seconds(1LL << attempt);
            QCoro::Task<> sleeping = m_options.sleeper(wait);
            co_await sleeping;
            continue;
        }
        // A network error is passed on whole: what it was, not only its words;
        // so is an answer that was not HTTP or did not decode.
        if (apiFailure && apiFailure->kind() == APIError::Kind::networkError)
            throw *apiFailure;
        // With no APIError built, the last failure came from decoding, so the kind defaults to
        // decodingError with the caught message.
        throw APIError::retriesSpent(
            apiFailure ? apiFailure->kind() : APIError::Kind::decodingError, description);
    }
}

// ---------------------------------------------------------------------------
// Decoding steps

namespace XtreamDecoding {

QList<Category> categories(const QByteArray &body, bool sanitize, Category::CategoryType type)
{
    // An empty result from decodeListLeniently becomes decodingError.
    auto list = decodeListLeniently<CategoryResponse, Category>(
        body, sanitize, [type](CategoryResponse &&r, Category &c, XtreamTextPool &) {
            // Each category gets a fresh identifier of its own rather than one from the answer,
            // together with the type the caller asked for.
            c.id = xtreamFreshIdentifier();
            c.categoryId = std::move(r.categoryId);
            c.categoryName = std::move(r.categoryName);
            c.categoryType = type;
        });
    if (!list)
        throw APIError::decodingError();
    return std::move(*list);
}

QList<Channel> liveStreams(const QByteArray &body, bool sanitize)
{
    auto list = decodeListLeniently<ChannelResponse, Channel>(
        body, sanitize, [](ChannelResponse &&r, Channel &target, XtreamTextPool &pool) {
            std::move(r).toChannel(target, &pool);
        });
    if (!list)
        throw APIError::decodingError();
    return std::move(*list);
}

QList<EPGItem> shortEPG(const QByteArray &body, bool sanitize, const QString &channelId)
{
    // Sanitizing is done only when asked; when sanitize() returns false, the raw body is parsed
    // again before use. Every member of the root object must be an array of entries that decode,
    // or the whole answer fails. Entries are joined in member order, each tagged with channelId.
    XtreamJsonDocument doc;
    if (!doc.parse(body))
        throw XtreamDecodeFailure();
    if (sanitize && !doc.sanitize()) {
        if (!doc.parse(body))
            throw XtreamDecodeFailure();
    }
    const XtreamJsonValue root = doc.root();
    if (!root.isObject())
        throw XtreamDecodeFailure();
    QList<EPGResponse> entries;
    for (const auto &[key, list] : root.members()) {
        if (!list.isArray())
            throw XtreamDecodeFailure();
        for (const auto element : list.elements()) {
            auto entry = EPGResponse::decode(element);
            if (!entry)
                throw XtreamDecodeFailure();
            entries.append(std::move(*entry));
        }
    }
    QList<EPGItem> items;
    items.reserve(entries.size());
    for (const auto &entry : entries)
        items.append(entry.toEPGItem(channelId));
    return items;
}

QList<Movie> movies(const QByteArray &body, bool sanitize)
{
    auto list = decodeListLeniently<MovieResponse, Movie>(body, sanitize,
        [](MovieResponse &&r, Movie &target, XtreamTextPool &pool) { std::move(r).toMovie(target, &pool); });
    if (!list)
        throw APIError::decodingError();
    return std::move(*list);
}

Movie movieInfo(const QByteArray &body, bool sanitize)
{
    // An answer that names no film (the empty parts panels send for an
    // unknown film, an error object, a login page) is a decoding error, never
    // a blank film.
    XtreamJsonDocument doc;
    if (!doc.parse(body))
        throw APIError::decodingError();
    if (sanitize && !doc.sanitize()) {
        if (!doc.parse(body))
            throw APIError::decodingError();
    }
    // The info form is tried first, then a flat record; each counts only if it names a film.
    if (auto info = VodInfoResponse::decode(doc.root()); info && info->namesFilm())
        return info->toMovie();
    // A panel may answer with a flat film record instead.
    if (auto flat = MovieResponse::decode(doc.root()); flat && flat->namesFilm())
        return std::move(*flat).toMovie();
    throw APIError::decodingError();
}

QList<Series> series(const QByteArray &body, bool sanitize)
{
    auto list = decodeListLeniently<SeriesResponse, Series>(
        body, sanitize, [](SeriesResponse &&r, Series &target, XtreamTextPool &pool) {
            std::move(r).toSeries(target, &pool);
        });
    if (!list)
        throw APIError::decodingError();
    return std::move(*list);
}

Series seriesInfo(const QByteArray &body, bool sanitize, qint64 seriesId)
{
    XtreamJsonDocument doc;
    // XtreamDecodeFailure is not an APIError, so the retry loop keeps its message as the
    // description and tries again.
    if (!doc.parse(body))
        throw XtreamDecodeFailure();
    if (sanitize && !doc.sanitize()) {
        if (!doc.parse(body))
            throw XtreamDecodeFailure();
    }
    auto info = SeriesInfoResponse::decode(doc.root());
    if (!info)
        throw XtreamDecodeFailure();
    return info->toSeries(seriesId);
}

AccountInfo account(const QByteArray &body)
{
    // Tries the shapes in order: a user_info object, re-serialized and decoded on its own; then a
    // root holding username, decoded whole; then a root message string, thrown as a network error.
    // Anything else, including a body that did not parse, is decoded whole.
    auto decodeAccount = [](const QByteArray &json) {
        // The JSON is passed through sanitizeJSONData before Qt parses it, and anything but an
        // object is a decoding error.
        const QJsonDocument document = QJsonDocument::fromJson(sanitizeJSONData(json));
        if (!document.isObject())
            throw APIError::decodingError();
        try {
            return AccountInfo::fromJson(document.object());
        } catch (const ZumliError &) {
            // Errors from AccountInfo are reported as decodingError.
            throw APIError::decodingError();
        }
    };

    AccountInfo account;
    XtreamJsonDocument doc;
    const bool parsed = doc.parse(body);
    const XtreamJsonValue root = doc.root();
    bool decided = false;
    if (parsed && root.isObject() && root.size() > 0) {
        const XtreamJsonValue userInfo = root.member("user_info");
        if (userInfo.isObject()) {
            if (const auto json = userInfo.toCompactJson()) {
                account = decodeAccount(QByteArray(json->data(), qsizetype(json->size())));
                decided = true;
            }
        }
        if (!decided && root.member("username").isPresent()) {
            account = decodeAccount(body);
            decided = true;
        }
        if (!decided) {
            const XtreamJsonValue message = root.member("message");
            if (message.isString())
                throw APIError::networkError(message.toString());
        }
    }
    if (!decided)
        account = decodeAccount(body);
    // An account the provider does not authorise ("auth" other than 1, as
    // panels answer wrong or expired credentials) is no successful login.
    if (account.auth != 1)
        throw APIError::authenticationFailed();
    return account;
}

} // namespace XtreamDecoding

// ---------------------------------------------------------------------------
// Operations

QCoro::Task<AccountInfo> XtreamAPIService::authenticate(std::stop_token stop)
{
    // A single attempt, without retries. requestURL with no action gives the bare player_api.php
    // address.
    const auto url = requestURL(credentials());
    if (!url)
        throw APIError::invalidURL();
    if (stop.stop_requested())
        throw APIError::networkError(APIError::cancellationDetail());
    QCoro::Task<Transfer> pending = transfer(*url, stop);
    const Transfer t = co_await pending;
    switch (t.kind) {
    case Transfer::Kind::Cancelled:
        throw APIError::networkError(APIError::cancellationDetail());
    case Transfer::Kind::Failed:
        throw APIError::transferFailed(t.code, t.error);
    case Transfer::Kind::TooLarge:
        throw APIError::tooLarge(m_options.maxBytes);
    case Transfer::Kind::NotHttp:
        throw APIError::invalidResponse();
    case Transfer::Kind::Response:
        break;
    }
    if (t.status != 200) {
        // With a status other than 200, a body that is not valid UTF-8 is reported as failed
        // authentication; otherwise the status is thrown with the body's text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder(t.body);
        if (decoder.hasError())
            throw APIError::authenticationFailed();
        throw APIError::httpStatus(t.status, text);
    }
    const QByteArray body = t.body;
    // The answer is small; decoding it inline keeps the call to one hop.
    co_return XtreamDecoding::account(body);
}

QCoro::Task<QList<Category>> XtreamAPIService::fetchCategories(
    const QString &action, Category::CategoryType type, std::stop_token stop)
{
    // type is captured by value, so the decoder does not refer to this call's parameter once the
    // call has returned.
    return performRequest<QList<Category>>(
        action, true,
        [type](const QByteArray &body, bool sanitize) {
            return XtreamDecoding::categories(body, sanitize, type);
        },
        std::move(stop));
}

namespace {

QString actionArgument(const QString &text)
{
    // Encodes everything outside the unreserved set, so an id holding & or = cannot add parameters
    // to the action.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// The operations are plain functions that hand back the pipeline's task.

QCoro::Task<QList<Category>> XtreamAPIService::fetchLiveCategories(std::stop_token stop)
{
    return fetchCategories(
        QStringLiteral("get_live_categories"), Category::CategoryType::channel, std::move(stop));
}

QCoro::Task<QList<Channel>> XtreamAPIService::fetchLiveStreams(std::stop_token stop)
{
    return performRequest<QList<Channel>>(
        QStringLiteral("get_live_streams"), true, &XtreamDecoding::liveStreams, std::move(stop));
}

QCoro::Task<QList<Channel>> XtreamAPIService::fetchLiveStreamsInCategory(
    QString categoryId, std::stop_token stop)
{
    return performRequest<QList<Channel>>(
        QStringLiteral("get_live_streams&category_id=") + actionArgument(categoryId), true,
        &XtreamDecoding::liveStreams, std::move(stop));
}

QCoro::Task<QList<EPGItem>> XtreamAPIService::fetchShortEPG(QString streamId, std::stop_token stop)
{
    // The raw streamId, not its encoded form, becomes each entry's channelId.
    const QString action = QStringLiteral("get_short_epg&stream_id=") + actionArgument(streamId);
    return performRequest<QList<EPGItem>>(
        action, true,
        [streamId](const QByteArray &body, bool sanitize) {
            return XtreamDecoding::shortEPG(body, sanitize, streamId);
        },
        std::move(stop));
}

QCoro::Task<QList<Category>> XtreamAPIService::fetchMovieCategories(std::stop_token stop)
{
    return fetchCategories(
        QStringLiteral("get_vod_categories"), Category::CategoryType::movie, std::move(stop));
}

QCoro::Task<QList<Movie>> XtreamAPIService::fetchMovies(std::stop_token stop)
{
    return performRequest<QList<Movie>>(
        QStringLiteral("get_vod_streams"), true, &XtreamDecoding::movies, std::move(stop));
}

QCoro::Task<QList<Movie>> XtreamAPIService::fetchMoviesInCategory(QString categoryId, std::stop_token stop)
{
    return performRequest<QList<Movie>>(
        QStringLiteral("get_vod_streams&category_id=") + actionArgument(categoryId), true,
        &XtreamDecoding::movies, std::move(stop));
}

QCoro::Task<Movie> XtreamAPIService::fetchMovieInfo(qint64 vodId, std::stop_token stop)
{
    // A number needs no encoding.
    return performRequest<Movie>(QStringLiteral("get_vod_info&vod_id=") + QString::number(vodId), true,
        &XtreamDecoding::movieInfo, std::move(stop));
}

QCoro::Task<QList<Category>> XtreamAPIService::fetchSeriesCategories(std::stop_token stop)
{
    return fetchCategories(
        QStringLiteral("get_series_categories"), Category::CategoryType::series, std::move(stop));
}

QCoro::Task<QList<Series>> XtreamAPIService::fetchSeries(std::stop_token stop)
{
    return performRequest<QList<Series>>(
        QStringLiteral("get_series"), true, &XtreamDecoding::series, std::move(stop));
}

QCoro::Task<QList<Series>> XtreamAPIService::fetchSeriesInCategory(QString categoryId, std::stop_token stop)
{
    return performRequest<QList<Series>>(
        QStringLiteral("get_series&category_id=") + actionArgument(categoryId), true, &XtreamDecoding::series,
        std::move(stop));
}

QCoro::Task<Series> XtreamAPIService::fetchSeriesInfo(qint64 seriesId, std::stop_token stop)
{
    // The series information is read as received, without the clean-up.
    return performRequest<Series>(
        QStringLiteral("get_series_info&series_id=") + QString::number(seriesId), false,
        [seriesId](const QByteArray &body, bool sanitize) {
            return XtreamDecoding::seriesInfo(body, sanitize, seriesId);
        },
        std::move(stop));
}
