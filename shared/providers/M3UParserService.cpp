/*
 * Downloads a playlist on a dedicated network thread, feeding the body to a streaming parser piece
 * by piece, and also parses playlist text already in memory. parsePlaylist checks the address,
 * hands a shared Download to the worker and awaits its promise. The reply's callbacks check the
 * status and the size bound, and finished() settles the outcome at most once through complete().
 * The coroutine turns each outcome kind into its error or returns the parsed data.
 * parsePlaylistContent splits the text into lines, pairs each "#EXTINF:" with the following
 * address line, and builds and assembles the entries on the calling thread.
 */
#include "shared/providers/M3UParserService.h"

#include "shared/platform/DownloadTooLargeError.h"
#include "shared/platform/NetworkWorkerThread.h"
#include "shared/providers/M3UEntryBuilder.h"
#include "shared/providers/M3UHugeArena.h"
#include "shared/providers/M3UPlaylistAssembler.h"
#include "shared/providers/M3UStreamParser.h"
#include "shared/providers/M3UText.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

const QByteArray M3UParserService::userAgent = QByteArrayLiteral("VLC/3.0.20 LibVLC/3.0.20");
const QByteArray M3UParserService::acceptHeader = QByteArrayLiteral(
    "application/vnd.apple.mpegurl, audio/x-mpegurl, audio/mpegurl, application/x-mpegurl, */*");

// ---------------------------------------------------------------------------
// Downloads on the network thread

namespace {

struct DownloadOutcome
{
    enum class Kind {
        Parsed, // the body was read: `parsed`
        HttpStatus, // the server answered `status`, outside 200 to 299
        TransferFailed, // `error` and `description` of the network layer
        TooLarge, // the body passed the size bound
    };
    Kind kind = Kind::TransferFailed;
    M3UStreamParser::Outcome parsed;
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
    QString description;
};

// Shared by the coroutine, the worker and the reply's callbacks through shared_ptr; `cancelled` is
// set from the caller's thread and `done` guards completion, so both are atomic.
struct Download
{
    QUrl url;
    QPromise<DownloadOutcome> promise;
    std::atomic<bool> cancelled { false };
    std::atomic<bool> done { false };
    // Network thread only:
    QPointer<QNetworkReply> reply;
    bool timedOut = false;
    bool tooLarge = false;
    qint64 taken = 0; // body bytes handed to the parser
    bool statusChecked = false;
    std::optional<int> badStatus;
    std::unique_ptr<M3UStreamParser> parser;

    void complete(DownloadOutcome outcome)
    {
        // The first outcome wins: any later finished() or parser callback for the same download
        // adds nothing to the promise, which receives one result.
        if (done.exchange(true))
            return;
        promise.addResult(std::move(outcome));
        promise.finish();
    }

    void fail(QNetworkReply::NetworkError error, const QString &description)
    {
        DownloadOutcome outcome;
        outcome.kind = DownloadOutcome::Kind::TransferFailed;
        outcome.error = error;
        outcome.description = description;
        complete(std::move(outcome));
    }
};

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

// Owns the network manager; lives on the service's network thread.
class M3UNetworkWorker : public NetworkWorkerThread
{
public:
    M3UNetworkWorker(
        std::chrono::milliseconds requestTimeout, std::chrono::milliseconds resourceTimeout, qint64 maxBytes)
        : NetworkWorkerThread(u"M3UNetwork"_s)
        , m_requestTimeout(requestTimeout)
        , m_resourceTimeout(resourceTimeout)
        , m_maxBytes(maxBytes)
    { }

    // Hands stop a callback that aborts the replies of downloads still alive; expired weak
    // pointers are skipped.
    ~M3UNetworkWorker() override
    {
        stop([this] {
            for (const auto &weak : m_active) {
                if (auto download = weak.lock(); download && download->reply)
                    download->reply->abort();
            }
        });
    }

    void start(const std::shared_ptr<Download> &download)
    {
        post([this, download] { begin(download); });
    }

    // The flag is set at once on the calling thread, so a begin() that has not run yet fails
    // without starting a request; the abort itself is posted because the reply belongs to the
    // network thread.
    void cancel(const std::shared_ptr<Download> &download)
    {
        download->cancelled = true;
        post([download] {
            if (download->reply)
                download->reply->abort();
        });
    }

private:
    void begin(const std::shared_ptr<Download> &download)
    {
        if (download->cancelled) {
            download->fail(QNetworkReply::OperationCanceledError, u"Operation canceled"_s);
            return;
        }
        QNetworkRequest request(download->url);
        request.setRawHeader("User-Agent", M3UParserService::userAgent);
        request.setRawHeader("Accept", M3UParserService::acceptHeader);
        QNetworkReply *reply = manager()->get(request);
        download->reply = reply;
        download->parser = std::make_unique<M3UStreamParser>();
        // Expired entries are pruned on each new download, so m_active does not keep one entry per
        // finished download.
        std::erase_if(m_active, [](const std::weak_ptr<Download> &weak) { return weak.expired(); });
        m_active.push_back(download);

        watchTransferTimeouts(
            reply, m_requestTimeout, m_resourceTimeout, [download] { download->timedOut = true; });
        watchTransferSize(reply, m_maxBytes, [download] { download->tooLarge = true; });
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
            [download, reply, limit = m_maxBytes] { read(*download, reply, limit); });
        // finished() can be reached from this signal or through endWhenFailedOnItsOwn; it returns
        // at once for a download already completed.
        QObject::connect(reply, &QNetworkReply::finished, this, [this, download, reply] {
            finished(download, reply);
            reply->deleteLater();
        });
        // A QPointer, so this path does nothing once the reply has already been deleted.
        endWhenFailedOnItsOwn(reply, this, [this, download, reply = QPointer<QNetworkReply>(reply)] {
            if (!reply)
                return;
            finished(download, reply);
            reply->deleteLater();
        });
    }

    // The status decides before any line is read.
    static bool statusAccepted(Download &download, QNetworkReply *reply)
    {
        if (download.badStatus)
            return false;
        if (download.statusChecked)
            return true;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return true; // not an HTTP answer (a local file): no status test
        // Set only for a valid status, so a reply without one is asked again on each call.
        download.statusChecked = true;
        if (!isSuccess(status.toInt())) {
            download.badStatus = status.toInt();
            return false;
        }
        return true;
    }

    static void read(Download &download, QNetworkReply *reply, qint64 limit)
    {
        // Data arriving after the download is settled, timed out, cancelled or past the bound is
        // left unread.
        if (download.done || download.timedOut || download.cancelled || download.tooLarge)
            return;
        if (!statusAccepted(download, reply)) {
            abortLater(reply);
            return;
        }
        feedAvailable(download, reply, limit);
    }

    // Hands what has arrived to the parser in pieces of bounded size (a
    // local file arrives all at once); past the size bound the transfer is
    // given up.
    static void feedAvailable(Download &download, QNetworkReply *reply, qint64 limit)
    {
        // Bounds the copy buffer: a 1 MiB local file arriving at once is fed as four 256 KiB
        // pieces.
        constexpr qint64 piece = 256 * 1024;
        QByteArray buffer;
        while (reply->bytesAvailable() > 0 && !download.tooLarge) {
            buffer.resize(qMin(piece, reply->bytesAvailable()));
            const qint64 n = reply->read(buffer.data(), buffer.size());
            if (n <= 0)
                break;
            download.taken += n;
            // Checked before feeding, so the piece that crosses the bound is never parsed: with a
            // limit of 1,000,000, 900,000 taken and a 200,000-byte piece, taken becomes 1,100,000
            // and the transfer stops.
            if (download.taken > limit) {
                download.tooLarge = true;
                abortLater(reply);
                return;
            }
            download.parser->feed(QByteArrayView(buffer.constData(), n));
        }
    }

    // The order of the tests sets precedence: too large (unless cancelled), timeout, bad HTTP
    // status, cancellation, any other network error; only a clean reply reaches the parser.
    void finished(const std::shared_ptr<Download> &download, QNetworkReply *reply)
    {
        if (download->done)
            return;
        if (download->tooLarge && !download->cancelled) {
            DownloadOutcome outcome;
            outcome.kind = DownloadOutcome::Kind::TooLarge;
            download->complete(std::move(outcome));
            return;
        }
        if (download->timedOut) {
            download->fail(QNetworkReply::TimeoutError, u"The request timed out."_s);
            return;
        }
        // The status is tested again here because a reply with an empty body may finish without
        // any readyRead.
        if (!download->cancelled && !statusAccepted(*download, reply)) {
            DownloadOutcome outcome;
            outcome.kind = DownloadOutcome::Kind::HttpStatus;
            outcome.status = *download->badStatus;
            download->complete(std::move(outcome));
            return;
        }
        if (download->cancelled || reply->error() == QNetworkReply::OperationCanceledError) {
            download->fail(QNetworkReply::OperationCanceledError, reply->errorString());
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            download->fail(reply->error(), reply->errorString());
            return;
        }
        // Bytes still buffered when the reply finishes are fed before the parser is finished, and
        // they count against the bound too.
        feedAvailable(*download, reply, m_maxBytes);
        if (download->tooLarge) {
            DownloadOutcome outcome;
            outcome.kind = DownloadOutcome::Kind::TooLarge;
            download->complete(std::move(outcome));
            return;
        }
        // The parser is moved out of the Download; the callback's shared pointer keeps the
        // Download alive for the completion.
        std::unique_ptr<M3UStreamParser> parser = std::move(download->parser);
        parser->finish([download](M3UStreamParser::Outcome parsed) {
            DownloadOutcome outcome;
            outcome.kind = DownloadOutcome::Kind::Parsed;
            outcome.parsed = std::move(parsed);
            download->complete(std::move(outcome));
        });
    }

    std::chrono::milliseconds m_requestTimeout;
    std::chrono::milliseconds m_resourceTimeout;
    qint64 m_maxBytes;
    std::vector<std::weak_ptr<Download>> m_active;
};

// ---------------------------------------------------------------------------

M3UParserService::M3UParserService()
    : M3UParserService(Options {})
{ }

M3UParserService::M3UParserService(Options options)
    : m_options(options)
    , m_worker(std::make_unique<M3UNetworkWorker>(
          options.requestTimeout, options.resourceTimeout, options.maxBytes))
{ }

M3UParserService::~M3UParserService() = default;

// Allocated once and never deleted, so its destructor, and with it the stopping of its network
// thread, never runs.
M3UParserService &M3UParserService::shared()
{
    static M3UParserService *instance = new M3UParserService();
    return *instance;
}

namespace {

// http and https need a host, file needs a local path, any other scheme is refused; the scheme is
// compared in lower case.
bool isSupportedAddress(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "http"_L1 || scheme == "https"_L1)
        return !url.host().isEmpty();
    return scheme == "file"_L1 && !url.toLocalFile().isEmpty();
}

} // namespace

QCoro::Task<M3UPlaylistData> M3UParserService::parsePlaylist(QUrl url, std::stop_token stop)
{
    if (!isSupportedAddress(url))
        throw M3UError::invalidURL();

    auto download = std::make_shared<Download>();
    download->url = url;
    // The promise is started before its future is taken and before the worker can complete it.
    download->promise.start();
    QFuture<DownloadOutcome> future = download->promise.future();
    M3UNetworkWorker *worker = m_worker.get();
    worker->start(download);
    // Lives until the coroutine ends, so a stop request during the await cancels the download; if
    // stop was already requested, the callback runs right here.
    std::stop_callback onStop(stop, [worker, download] { worker->cancel(download); });

    // (No temporaries with destructors inside co_await expressions.)
    DownloadOutcome outcome = co_await future;
    // Only Parsed falls through; the parsed outcome may still carry a failure, which is thrown as
    // an M3UError.
    switch (outcome.kind) {
    case DownloadOutcome::Kind::HttpStatus:
        throw M3UError::httpError(outcome.status);
    case DownloadOutcome::Kind::TransferFailed:
        throw M3UTransferError(outcome.error, outcome.description);
    case DownloadOutcome::Kind::TooLarge:
        throw DownloadTooLargeError(m_options.maxBytes);
    case DownloadOutcome::Kind::Parsed:
        break;
    }
    if (const std::optional<M3UError> failure = outcome.parsed.failure())
        throw *failure;
    co_return std::move(outcome.parsed.data);
}

// ---------------------------------------------------------------------------
// The whole-text variant

namespace {

// Line feed, vertical tab, form feed, carriage return, next line, line separator and paragraph
// separator.
bool isNewline(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

M3UPlaylistData M3UParserService::parsePlaylistContent(const QString &content) const
{
    QStringView text = content;
    // A leading byte order mark is dropped so the first element starts with the header text.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);

    // Every newline character ends an element, so CR LF leaves an empty one.
    QList<QStringView> elements;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text[i].unicode())) {
            elements.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last element is always appended, so the list is never empty and elements.first() is
    // valid even for empty content.
    elements.append(text.sliced(start));

    std::optional<QString> epgURL = M3UExtinf::extractEPGURL(elements.first());
    auto memory = std::make_shared<M3UHugeArena>();
    M3UEntryBuilder builder(memory.get());
    // Entries are numbered from 1 in the order they are added; `number` ends one past the last,
    // and assemble receives that value.
    qint64 number = 1;
    qsizetype i = 0;
    while (i < elements.size()) {
        const QStringView line = M3UText::trimBlanks(elements[i]);
        // A trailing "#EXTINF:" with no element after it is skipped.
        if (!line.startsWith("#EXTINF:"_L1) || i + 1 >= elements.size()) {
            ++i;
            continue;
        }
        qsizetype found = -1;
        // The address is the next non-empty element not starting with '#'. For an "#EXTINF:" at i
        // followed by an option line, a blank line and the address, found is i + 3 and reading
        // resumes at i + 4.
        for (qsizetype j = i + 1; j < elements.size(); ++j) {
            const QStringView candidate = M3UText::trimBlanks(elements[j]);
            if (!candidate.isEmpty() && !candidate.startsWith(u'#')) {
                found = j;
                break;
            }
        }
        // With no address line left, no later "#EXTINF:" can have one either, so the loop ends.
        if (found < 0)
            break;
        QByteArray extinf = line.toUtf8();
        extinf.replace('\0', QByteArrayView()); // a NUL is no part of a name
        const QByteArray address = M3UText::trimBlanks(elements[found]).toUtf8();
        // A dropped entry takes no number, so the numbers stay consecutive.
        if (!address.contains('\0')) // the players would cut such an address short
            builder.add(number++, extinf, address);
        i = found + 1;
    }
    // The whole text forms a single batch, built on this thread.
    std::vector<M3UBatchResult> batches;
    batches.push_back(builder.take());
    return M3UPlaylistAssembler::assemble(std::move(batches), number, std::move(epgURL), std::move(memory));
}
