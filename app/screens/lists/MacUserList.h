#pragma once

#include "MacListContentRef.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// One personal list: a named, coloured collection of films, series and
// channels, held by their identifiers only.
struct MacUserList
{
    QUuid id;
    QString name;
    QString note;
    QString icon;
    QString accentHex;
    QList<qint64> movieIds;
    QList<qint64> seriesIds;
    QStringList channelIds;
    QDateTime createdAt;
    QDateTime updatedAt;

    static constexpr auto defaultIcon = "list.bullet.rectangle";
    static constexpr auto defaultAccentHex = "22B8D4";
    // What the store and the editor accept; longer texts read from storage
    // are shown cut to these.
    static constexpr qsizetype maxNameLength = 200;
    static constexpr qsizetype maxNoteLength = 1000;

    // `text` cut to at most `length` UTF-16 units, never inside a surrogate
    // pair.
    static QString bounded(const QString &text, qsizetype length);
    QString shownName() const { return bounded(name, maxNameLength); }
    QString shownNote() const { return bounded(note, maxNoteLength); }

    // A fresh list as the editor starts it: new id, default icon and accent,
    // both dates `now`.
    static MacUserList makeNew(const QDateTime &now);

    // Films, series and channels together.
    qsizetype itemCount() const { return movieIds.size() + seriesIds.size() + channelIds.size(); }
    bool contains(const MacListContentRef &item) const;
    // Appends the item unless it is there already.
    void add(const MacListContentRef &item);
    // Removes every occurrence of the item; the others keep their order.
    void strip(const MacListContentRef &item);

    bool operator==(const MacUserList &other) const = default;

    // The stored form: every key required; dates as seconds since
    // 2001-01-01 00:00:00 UTC with fractions. fromJson throws JsonDecodeError.
    QJsonObject toJson() const;
    static MacUserList fromJson(const QJsonObject &object);

    // The whole stored value: a JSON array of lists. decode throws
    // JsonDecodeError when any element does not decode.
    static QByteArray encode(const QList<MacUserList> &lists);
    static QList<MacUserList> decode(const QByteArray &bytes);
};
