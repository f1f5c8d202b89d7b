#pragma once

#include <QList>
#include <QString>

// The made-up people of the demo's stand-in TMDB: a pool of actors and
// directors, who plays in which film or series (worked out from the ids,
// so that every title has a cast and every person a filmography without a
// table), and the words about them in English and Turkish.
class DemoPeople
{
public:
    static constexpr int poolSize = 40;
    static constexpr int castSize = 5;

    // Person ids run from 1 to poolSize.
    static QString name(qint64 personId);
    static bool exists(qint64 personId) { return personId >= 1 && personId <= poolSize; }
    // The cast of a title (a film's stream id or a series' id), in billing
    // order, and its director (never one of its cast).
    static QList<qint64> castOf(qint64 titleId);
    static qint64 directorOf(qint64 titleId);
    static bool playsIn(qint64 personId, qint64 titleId);
    static QString character(qint64 personId, qint64 titleId);
    // "tr..." gives Turkish, anything else English.
    static QString biography(qint64 personId, const QString &language);
    static QString birthday(qint64 personId);
    static QString birthplace(qint64 personId);
};
