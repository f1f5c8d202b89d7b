#pragma once

#include "shared/model/AccountInfo.h"
#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"
#include "shared/platform/DownloadLimits.h"
#include "shared/providers/APIError.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;
class QThreadPool;
class XtreamNetworkWorker;

// The client of one Xtream Codes account ("player_api.php").
//
// One shared instance holds one set of credentials; whoever writes them last
// wins, and every request reads all three together, once, when it builds its
// address (writes are guarded by a mutex, so a request never sees half of a
// change).
//
// Threads: the network runs on the client's own thread, which owns its one
// QNetworkAccessManager (a manager may only be used from the thread that
// created it). Operations may be awaited from any thread that runs a Qt
// event loop (the main thread, a QThread, or a worker blocked in
// QCoro::waitFor); the answer's decoding runs on the client's own small
// thread pool, so a call started on the main thread never parses a catalogue
// there, and callers that block threads of Qt's global pool cannot starve it.
//
// Requests: up to 3 attempts, waiting 1 s after the first failure and 2 s
// after the second. A status other than 200, a failed transfer, an answer
// that is not HTTP, and a decoding failure are retried; invalidURL, noData,
// decodingError and authenticationFailed end the call at once. After the
// third failure the call fails with networkError carrying the last failure's
// description. A cancelled call (its stop token) fails at once with
// networkError "İstek iptal edildi". The account call makes one attempt.
//
// Time limits: 30 s without data, and 30 s for a whole transfer.
class XtreamAPIService
{
public:
    // Makes the network manager; called once, on the client's network thread.
    using NetworkManagerFactory = std::function<QNetworkAccessManager *()>;
    // Waits between attempts; called on the awaiting thread.
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    struct Options
    {
        NetworkManagerFactory networkManagerFactory; // default: a plain QNetworkAccessManager
        Sleeper sleeper; // default: a Qt timer
        std::chrono::milliseconds requestTimeout { 30000 }; // longest wait for data
        std::chrono::milliseconds resourceTimeout { 30000 }; // longest time for a whole transfer
        // Longest answer; a longer one fails at once (networkError with the
        // bound's text), without another attempt.
        qint64 maxBytes = DownloadLimits::xtreamAnswerBytes;
    };

    struct Credentials
    {
        std::optional<QString> baseURL;
        std::optional<QString> username;
        std::optional<QString> password;
    };

    static constexpr int maxRetries = 3;

    XtreamAPIService();
    explicit XtreamAPIService(Options options);
    ~XtreamAPIService();
    XtreamAPIService(const XtreamAPIService &) = delete;
    XtreamAPIService &operator=(const XtreamAPIService &) = delete;

    // The one client of the application, created on first use with no
    // credentials; never destroyed.
    static XtreamAPIService &shared();

    // --- credentials ---------------------------------------------------------
    // Replaces all three, unchanged (no trimming, no check, no request).
    void configure(const QString &baseURL, const QString &username, const QString &password);
    Credentials credentials() const;
    std::optional<QString> baseURL() const;
    std::optional<QString> username() const;
    std::optional<QString> password() const;
    void setBaseURL(std::optional<QString> value);
    void setUsername(std::optional<QString> value);
    void setPassword(std::optional<QString> value);

    // --- addresses -----------------------------------------------------------
    // The "player_api.php" address: the base trimmed of white space and of
    // one trailing "/", user name and password percent-encoded as query
    // values, then "&action=" and the action when `action` is not empty.
    // Nothing when a credential is missing or the text is no http(s) URL.
    static std::optional<QUrl> requestURL(const Credentials &credentials, const QString &action = {});

    // The provider's XMLTV guide: base as stored, "/xmltv.php?username=",
    // user name, "&password=", password (both percent-encoded).
    std::optional<QUrl> xmltvURL() const;

    // The playback address of a stream: the direct source when not empty;
    // else base as stored, "/", the type lower-cased ("raw" as "live"), the
    // user name and password (percent-encoded as path segments), and the
    // custom sid or the stream id with "." and the extension (the override,
    // else the container extension, else "ts" for "live", else "m3u8").
    std::optional<QString> streamURL(qint64 streamId, const QString &streamType,
        const std::optional<QString> &directSource = std::nullopt,
        const std::optional<QString> &customSid = std::nullopt,
        const std::optional<QString> &containerExtension = std::nullopt,
        const std::optional<QString> &extensionOverride = std::nullopt) const;

    // --- operations ----------------------------------------------------------
    // Every operation throws APIError.

    // One attempt. Fails with authenticationFailed when the account's "auth"
    // is not 1.
    QCoro::Task<AccountInfo> authenticate(std::stop_token stop = {});

    QCoro::Task<QList<Category>> fetchLiveCategories(std::stop_token stop = {});
    QCoro::Task<QList<Channel>> fetchLiveStreams(std::stop_token stop = {});
    QCoro::Task<QList<Channel>> fetchLiveStreamsInCategory(QString categoryId, std::stop_token stop = {});
    QCoro::Task<QList<EPGItem>> fetchShortEPG(QString streamId, std::stop_token stop = {});

    QCoro::Task<QList<Category>> fetchMovieCategories(std::stop_token stop = {});
    QCoro::Task<QList<Movie>> fetchMovies(std::stop_token stop = {});
    QCoro::Task<QList<Movie>> fetchMoviesInCategory(QString categoryId, std::stop_token stop = {});
    QCoro::Task<Movie> fetchMovieInfo(qint64 vodId, std::stop_token stop = {});

    QCoro::Task<QList<Category>> fetchSeriesCategories(std::stop_token stop = {});
    QCoro::Task<QList<Series>> fetchSeries(std::stop_token stop = {});
    QCoro::Task<QList<Series>> fetchSeriesInCategory(QString categoryId, std::stop_token stop = {});
    QCoro::Task<Series> fetchSeriesInfo(qint64 seriesId, std::stop_token stop = {});

    // --- the request pipeline -------------------------------------------------
    // A decoding step: takes the body and whether the provider clean-up was
    // asked for (the step applies it while it reads), returns the value or
    // throws (an APIError of a passed-on kind ends the call; anything else is
    // retried).
    template<typename T> using Decoder = std::function<T(const QByteArray &body, bool sanitize)>;

    template<typename T>
    QCoro::Task<T> performRequest(QString action, bool sanitize, Decoder<T> decode, std::stop_token stop = {})
    {
        // (No temporaries with destructors inside co_await expressions: GCC 12
        // may destroy them twice.)
        ErasedDecoder erased
            = [decode = std::move(decode)](const QByteArray &body, bool s) -> std::shared_ptr<void> {
            return std::make_shared<T>(decode(body, s));
        };
        QCoro::Task<std::shared_ptr<void>> task
            = performRequestErased(std::move(action), sanitize, std::move(erased), std::move(stop));
        std::shared_ptr<void> value = co_await task;
        co_return std::move(*static_cast<T *>(value.get()));
    }

private:
    using ErasedDecoder = std::function<std::shared_ptr<void>(const QByteArray &, bool)>;
    QCoro::Task<std::shared_ptr<void>> performRequestErased(
        QString action, bool sanitize, ErasedDecoder decode, std::stop_token stop);
    QCoro::Task<QList<Category>> fetchCategories(
        const QString &action, Category::CategoryType type, std::stop_token stop);

public:
    // The outcome of one GET on the network thread (internal).
    struct Transfer;

private:
    QCoro::Task<Transfer> transfer(QUrl url, std::stop_token stop);

    Options m_options;
    mutable QMutex m_mutex;
    Credentials m_credentials;
    std::unique_ptr<XtreamNetworkWorker> m_worker;
    // Answers are decoded here, not on Qt's global pool: callers may block
    // global-pool threads while they wait for the client.
    std::unique_ptr<QThreadPool> m_decodePool;
};

// Decoding steps of the operations, usable on their own. Each reads the body
// (with the provider clean-up when `sanitize`) and throws APIError
// decodingError when the answer has not the expected shape.
namespace XtreamDecoding {
QList<Category> categories(const QByteArray &body, bool sanitize, Category::CategoryType type);
QList<Channel> liveStreams(const QByteArray &body, bool sanitize);
QList<EPGItem> shortEPG(const QByteArray &body, bool sanitize, const QString &channelId);
QList<Movie> movies(const QByteArray &body, bool sanitize);
Movie movieInfo(const QByteArray &body, bool sanitize);
QList<Series> series(const QByteArray &body, bool sanitize);
Series seriesInfo(const QByteArray &body, bool sanitize, qint64 seriesId);
// The account answer (status 200): the record, or APIError.
AccountInfo account(const QByteArray &body);
} // namespace XtreamDecoding

// The failure of a decoding step that is retried (not an APIError); its
// message is the description the final networkError carries.
class XtreamDecodeFailure : public ZumliError
{
public:
    XtreamDecodeFailure();
};
