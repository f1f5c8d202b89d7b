#pragma once

#include "shared/model/RawValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// Which kind of source a playlist is. The raw value is also its JSON form.
enum class PlaylistType {
    xtreamCodes, // "xtreamCodes": an Xtream Codes account (serverURL, username, password)
    m3u, // "m3u": an M3U / M3U8 link held in m3uURL
};

QString toRaw(PlaylistType type);
template<> std::optional<PlaylistType> fromRaw<PlaylistType>(QStringView raw);

// One playlist source the user has added. Build it with all nine fields in
// order (designated initialisers); `id` is its fixed identity and must not be
// changed once the record exists. Playlists have no equality: compare ids.
//
// JSON: keys are the field names. Reading tolerates a missing or null
// "password" (empty) and "playlistType" (xtreamCodes); writing never writes
// the password and leaves out "m3uURL" when it is none.
struct Playlist
{
    QUuid id;
    QString name;
    QString serverURL;
    QString username;
    QString password;
    bool isActive = false;
    QDateTime createdAt;
    PlaylistType playlistType = PlaylistType::xtreamCodes;
    std::optional<QString> m3uURL;

    static Playlist fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    bool operator==(const Playlist &) const = default;
};
