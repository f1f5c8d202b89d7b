#pragma once

#include "tests/support/FakeHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

// A fake Xtream Codes panel on FakeHttpServer: "player_api.php" for the
// account call and every catalogue action (categories, live streams, short
// guide, films, film information, series, series information, each list
// optionally by category) and "xmltv.php", answering with small catalogues
// in the shapes real panels send.
//
// Wrong credentials: the account call answers {"user_info":{"auth":0}}, the
// other actions and the guide answer 401.
//
// Error modes can be set for one action ("" is the account call, "xmltv" the
// guide) or for all of them, for every request or for the next N requests.
class FakeXtreamPanel
{
public:
    enum class Mode {
        Normal,
        Status401,
        Status403,
        Status404,
        Status500,
        Status503,
        Status512,
        Slow, // the normal answer after slowDelayMs()
        NotAList, // 200 with an error object
        LoginPage, // 200 with an HTML page
        MalformedJson, // 200 with truncated JSON
        AuthZero, // account call: "auth" 0
    };

    static constexpr const char *AllActions = "*";

    FakeXtreamPanel(QString username = QStringLiteral("user"), QString password = QStringLiteral("pass"));

    QString baseUrl() const { return m_server.baseUrl(); }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    FakeHttpServer &server() { return m_server; }

    // Mode of every request of `action` (AllActions: every action without a
    // mode of its own).
    void setMode(const QString &action, Mode mode);
    // The next `count` requests of `action` answer with `mode`, then the
    // mode set with setMode applies again.
    void failNext(const QString &action, int count, Mode mode);
    // Replaces the normal answer of an action.
    void setAnswer(const QString &action, const QByteArray &body);
    void setSlowDelayMs(int ms) { m_slowDelayMs = ms; }

    // Requests received for an action ("" = account call).
    int requestCount(const QString &action) const;
    QList<FakeRequest> requests() const { return m_server.requests(); }

    // The fixtures (also usable without the server).
    static QByteArray accountJson(const QString &username, const QString &password);
    static QByteArray liveCategoriesJson();
    static QByteArray liveStreamsJson();
    static QByteArray shortEpgJson();
    static QByteArray vodCategoriesJson();
    static QByteArray vodStreamsJson();
    static QByteArray vodInfoJson();
    static QByteArray seriesCategoriesJson();
    static QByteArray seriesJson();
    static QByteArray seriesInfoJson();
    static QByteArray xmltvDocument();

private:
    FakeResponse answer(const FakeRequest &request);
    FakeResponse normalAnswer(const QString &action, const FakeRequest &request) const;
    FakeResponse modeAnswer(Mode mode, const QString &action, const FakeRequest &request) const;
    Mode takeMode(const QString &action);

    FakeHttpServer m_server;
    QString m_username;
    QString m_password;
    mutable QMutex m_mutex;
    QHash<QString, Mode> m_modes;
    QHash<QString, QList<Mode>> m_pending;
    QHash<QString, QByteArray> m_answers;
    int m_slowDelayMs = 2000;
};
