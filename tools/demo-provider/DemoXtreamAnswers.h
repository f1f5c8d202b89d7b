#pragma once

#include "tools/demo-provider/DemoCatalogue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrlQuery>

// The answers of player_api.php over a DemoCatalogue, in the shapes real
// panels send: the account call, the category and stream lists (whole or
// by category_id), a film's information, a series' seasons and episodes
// and a channel's short guide.
//
// A series' episodes are made up from its id: 1 to 3 seasons of 3 to 6
// episodes, episode id = series id x 100 + season x 10 + episode, so every
// episode address of every series can be served.
class DemoXtreamAnswers
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
    };

    DemoXtreamAnswers(const DemoCatalogue &catalogue, QString username, QString password);

    // The answer to one request: wrong credentials give {"user_info":{"auth":0}}
    // to the account call and 401 to every action. `port` is what
    // server_info reports; `now` dates the account and the short guide.
    Answer answer(const QUrlQuery &query, quint16 port, const QDateTime &now) const;

    bool isAccount(const QString &username, const QString &password) const
    {
        return username == m_username && password == m_password;
    }

    QByteArray accountJson(quint16 port, const QDateTime &now) const;
    QByteArray filmInfoJson(qint64 streamId) const;
    QByteArray seriesInfoJson(qint64 seriesId) const;
    QByteArray shortEpgJson(qint64 streamId, int limit, const QDateTime &now) const;

    // The lengths the film and episode information report (those of the
    // media served).
    void setLengths(int filmSeconds, int episodeSeconds)
    {
        m_filmSeconds = filmSeconds;
        m_episodeSeconds = episodeSeconds;
    }

    static int seasonCount(qint64 seriesId);
    static int episodeCount(qint64 seriesId, int season);
    static qint64 episodeId(qint64 seriesId, int season, int episode);

private:
    const DemoCatalogue &m_catalogue;
    QString m_username;
    QString m_password;
    int m_filmSeconds = 10;
    int m_episodeSeconds = 10;
};
