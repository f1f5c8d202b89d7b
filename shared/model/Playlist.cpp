/*
 * Reads and writes Playlist JSON and maps PlaylistType to its raw text. The type is written
 * through its raw value and read back with optionalEnum, which relies on the fromRaw
 * specialisation here. So renaming a raw string breaks the reading of stored records.
 */
#include "shared/model/Playlist.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

QString toRaw(PlaylistType type)
{
    switch (type) {
    case PlaylistType::xtreamCodes:
        return u"xtreamCodes"_s;
    case PlaylistType::m3u:
        return u"m3u"_s;
    }
    return {};
}

template<> std::optional<PlaylistType> fromRaw<PlaylistType>(QStringView raw)
{
    if (raw == u"xtreamCodes")
        return PlaylistType::xtreamCodes;
    if (raw == u"m3u")
        return PlaylistType::m3u;
    return std::nullopt;
}

Playlist Playlist::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Playlist playlist;
    playlist.id = r.requiredUuid("id"_L1);
    playlist.name = r.requiredString("name"_L1);
    playlist.serverURL = r.requiredString("serverURL"_L1);
    playlist.username = r.requiredString("username"_L1);
    // toJson never writes a password, so a playlist read back from its own JSON has an empty
    // password until it is filled from elsewhere.
    playlist.password = r.optionalString("password"_L1).value_or(QString());
    playlist.isActive = r.requiredBool("isActive"_L1);
    playlist.createdAt = r.requiredDate("createdAt"_L1);
    // A missing playlistType key makes the playlist read as xtreamCodes.
    playlist.playlistType
        = r.optionalEnum<PlaylistType>("playlistType"_L1).value_or(PlaylistType::xtreamCodes);
    playlist.m3uURL = r.optionalString("m3uURL"_L1);
    return playlist;
}

QJsonObject Playlist::toJson() const
{
    // The password is never written: it lives in the keychain.
    JsonWriter w;
    // Every field except the password round-trips through fromJson.
    w.put("id"_L1, id)
        .put("name"_L1, name)
        .put("serverURL"_L1, serverURL)
        .put("username"_L1, username)
        .put("isActive"_L1, isActive)
        .put("createdAt"_L1, createdAt)
        .put("playlistType"_L1, playlistType)
        .putOptional("m3uURL"_L1, m3uURL);
    return w.take();
}
