#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>

// A fake of the OpenSubtitles REST API version 1 on 127.0.0.1 with an
// ephemeral port, for the subtitle client's tests. It answers
//   GET    /api/v1/subtitles   the search reply
//   POST   /api/v1/download    the download reply (by default a link to
//                              /files/subtitle on this server)
//   GET    /files/subtitle     the file reply (by default a small WebVTT file)
//   POST   /api/v1/login       the login reply
//   DELETE /api/v1/logout      the logout reply
// and records every request with its raw query, so that the order of the
// query items can be checked.
class FakeOpenSubtitles
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;

        static Reply json(const QByteArray &body, int status = 200) { return Reply { status, body }; }
    };

    struct Request
    {
        QString method;
        QString path;
        QByteArray rawQuery; // as sent, still percent-encoded
        QList<std::pair<QString, QString>> queryItems; // in order, percent-decoded ("+" kept)
        QMap<QString, QString> headers; // names in lower case
        QByteArray body;

        bool hasHeader(const QString &name) const { return headers.contains(name.toLower()); }
        QString header(const QString &name) const { return headers.value(name.toLower()); }
    };

    FakeOpenSubtitles();
    ~FakeOpenSubtitles();
    FakeOpenSubtitles(const FakeOpenSubtitles &) = delete;
    FakeOpenSubtitles &operator=(const FakeOpenSubtitles &) = delete;

    QString origin() const; // "http://127.0.0.1:<port>"
    QUrl baseURL() const; // origin + "/api/v1"
    QString fileLink() const; // origin + "/files/subtitle"

    void setSearchReply(const Reply &reply);
    void setDownloadReply(const Reply &reply); // replaces the default link answer
    void setFileReply(const Reply &reply);
    void setLoginReply(const Reply &reply);
    void setLogoutReply(const Reply &reply);

    QList<Request> requests() const;
    QList<Request> requests(const QString &path) const;
    void clearRequests();

    // A search page with the given entries (id, language, file ids).
    struct Entry
    {
        QString id;
        QString language;
        QList<qint64> fileIds;
    };
    static QByteArray searchPage(const QList<Entry> &entries);
    // The default file body.
    static QByteArray defaultSubtitle();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
