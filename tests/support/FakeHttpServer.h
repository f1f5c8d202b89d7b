#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

// What the fake server received.
struct FakeRequest
{
    QString method;
    QString path;
    QUrlQuery query;
    QMap<QString, QString> headers; // names in lower case
    QByteArray body;

    QString header(const QString &name) const { return headers.value(name.toLower()); }
};

// What a route answers.
struct FakeResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QMap<QByteArray, QByteArray> headers;
    int delayMs = 0; // wait before answering
    bool gzip = false; // compress the body and send "Content-Encoding: gzip"
    bool gzipFile = false; // compress the body as a ".gz" file is (no Content-Encoding)
    // When set, the file is served instead of `body`, with byte ranges and
    // the media type of its extension (a stream address of a fake panel).
    QString filePath;
    // Trickle: the body (or the stream) goes out in pieces of at most
    // `trickleBytes`, with `trickleIntervalMs` between two pieces. 0: at once.
    qsizetype trickleBytes = 0;
    int trickleIntervalMs = 0;
    // A body made while it is sent, for bodies too large to hold: called with
    // the number of bytes made so far, it returns the next piece; an empty
    // piece ends the body. One that never returns an empty piece sends
    // without end (until the client goes or the server stops). Sent chunked,
    // without a length; compressed on the fly when `gzip` is set. Takes the
    // place of `body`.
    std::function<QByteArray(qint64 offset)> stream;

    static FakeResponse json(const QByteArray &body, int status = 200);
    static FakeResponse text(const QByteArray &body, const QByteArray &type = "text/plain", int status = 200);
    static FakeResponse file(const QString &path);
    // A body of `prefix` followed by `filler` repeated without end.
    static FakeResponse endless(const QByteArray &prefix, const QByteArray &filler,
        const QByteArray &type = "application/octet-stream");
};

// An HTTP server on 127.0.0.1 with an ephemeral port, running on its own
// threads for the object's lifetime. Routes match method and path exactly
// (the query is not part of the path); an unknown path answers 404.
// Handlers run on the server's threads, several at once.
//
// Bodies are sent exactly as given: the server never compresses by itself
// (only `gzip` does). Files (static or `FakeResponse::file`) honour a single
// byte range with 206 and Content-Range (416 when it lies outside the file;
// the server library itself answers 416 to several ranges or another unit).
class FakeHttpServer
{
public:
    using Handler = std::function<FakeResponse(const FakeRequest &)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer &) = delete;
    FakeHttpServer &operator=(const FakeHttpServer &) = delete;

    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"
    QString url(const QString &path) const { return baseUrl() + path; }

    void on(const QString &method, const QString &path, Handler handler);
    void onGet(const QString &path, Handler handler) { on(QStringLiteral("GET"), path, std::move(handler)); }
    void onGet(const QString &path, const FakeResponse &fixed);
    void onPost(const QString &path, Handler handler)
    {
        on(QStringLiteral("POST"), path, std::move(handler));
    }

    // Serves the files of `directory` below `urlPrefix` (e.g. "/media"),
    // with byte ranges (206) and media types from the file extension.
    void serveDirectory(const QString &urlPrefix, const QString &directory);

    QList<FakeRequest> requests() const;
    int requestCount(const QString &path) const;
    void clearRequests();

    // `input` as one gzip member (what `FakeResponse::gzip` sends).
    static QByteArray gzip(const QByteArray &input);

    // Media type used for static files, by extension ("ts" -> "video/mp2t").
    static QByteArray mediaType(const QString &fileName);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
