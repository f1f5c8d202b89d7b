#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One programme of a channel's guide. `start` and `end` are wall-clock texts
// "yyyy-MM-dd HH:mm:ss"; the constructor reads them once, in the time zone
// the system has at that moment, into seconds since 1970 (0 when a text does
// not match the pattern). Decoding JSON keeps the stored timestamps as they
// are. `id` is fixed once the record exists. No equality, no hash.
struct EPGItem
{
    QString id;
    QString title;
    QString start;
    QString end;
    std::optional<QString> description;
    QString epgId;
    QString channelId;
    double startTimestamp = 0;
    double endTimestamp = 0;
    std::optional<bool> hasArchive;
    std::optional<bool> nowPlaying;

    // An empty entry (for containers); entries are made with the constructor
    // below or by decoding.
    EPGItem() = default;
    EPGItem(QString id, QString title, QString start, QString end, std::optional<QString> description,
        QString epgId, QString channelId, std::optional<bool> hasArchive, std::optional<bool> nowPlaying);

    // The instants of the timestamps (UTC); invalid when a decoded timestamp
    // is not a finite number within the range of dates.
    QDateTime startDate() const;
    QDateTime endDate() const;
    // The instant of a timestamp as startDate() and endDate() make it:
    // rounded to the millisecond, invalid when not a number within range.
    static QDateTime dateAt(double seconds);
    // endTimestamp - startTimestamp, in seconds.
    double duration() const { return endTimestamp - startTimestamp; }

    static EPGItem fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    // Seconds since 1970-01-01 00:00:00 UTC of a "yyyy-MM-dd HH:mm:ss"
    // wall-clock text in the current time zone; 0 when the whole text does
    // not match. A wall time skipped by a clock change, or repeated by one,
    // is read with the offset in force before the change. Thread-safe.
    static double wallClockTimestamp(QStringView text);
};

// Programme lists keyed by text (JSON: {"epgListings": {key: [entry, ...]}}).
struct EPGListings
{
    QMap<QString, QList<EPGItem>> epgListings;

    static EPGListings fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
