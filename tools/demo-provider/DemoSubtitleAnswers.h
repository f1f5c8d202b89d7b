#pragma once

#include "tools/demo-provider/DemoCatalogue.h"
#include "tools/demo-provider/DemoTmdbIds.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

// A stand-in for the OpenSubtitles REST API over the demo catalogue, for
// the demo and the tests only. Below its prefix it answers
//   GET    /api/v1/subtitles  two subtitles in each asked language ("en" and
//                             "tr" when none is asked), named after the
//                             title a "tmdb_id" / "parent_tmdb_id" names
//                             (film / series, by DemoTmdbIds)
//                             or after the "query"
//   POST   /api/v1/download   a link to /files/FILEID.EXT ("sub_format":
//                             srt, else WebVTT)
//   GET    /files/FILEID.EXT  the subtitle, in its language, through a
//                             film's whole length
//   POST   /api/v1/login, DELETE /api/v1/logout
// Every API request needs the stand-in's key in "Api-Key" (else 401).
class DemoSubtitleAnswers
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
    };

    DemoSubtitleAnswers(const DemoCatalogue &catalogue, const DemoTmdbIds &ids, QString key, int filmSeconds);

    // `origin` is where this stand-in is reached (the links point there).
    Answer answer(const QString &method, const QString &path, const QUrlQuery &query,
        const QByteArray &apiKey, const QByteArray &body, const QString &origin) const;
    QString key() const { return m_key; }

    // A file id carries its language: the last digit is its place in
    // kLanguages.
    static qint64 fileId(qint64 titleId, int entry, int language);

private:
    QByteArray search(const QUrlQuery &query) const;
    QString titleFor(const QUrlQuery &query) const;

    const DemoCatalogue &m_catalogue;
    const DemoTmdbIds &m_ids;
    QString m_key;
    int m_filmSeconds;
};
