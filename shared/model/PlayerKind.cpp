/*
 * Maps PlayerKind to its raw text and to its display name, and raw text back to the kind. toRaw
 * and fromRaw must stay inverse. A new case needs a branch in each function here and an entry in
 * allPlayerKinds.
 */
#include "shared/model/PlayerKind.h"

using namespace Qt::StringLiterals;

QString toRaw(PlayerKind kind)
{
    switch (kind) {
    case PlayerKind::avplayer:
        return u"avplayer"_s;
    case PlayerKind::vlc:
        return u"vlc"_s;
    case PlayerKind::mpv:
        return u"mpv"_s;
    }
    return {};
}

// The comparison is exact and case-sensitive: "VLC" or "Vlc" gives none, and only "vlc" matches.
template<> std::optional<PlayerKind> fromRaw<PlayerKind>(QStringView raw)
{
    if (raw == u"avplayer")
        return PlayerKind::avplayer;
    if (raw == u"vlc")
        return PlayerKind::vlc;
    if (raw == u"mpv")
        return PlayerKind::mpv;
    return std::nullopt;
}

QString displayName(PlayerKind kind)
{
    switch (kind) {
    case PlayerKind::avplayer:
        return u"AVPlayer"_s;
    case PlayerKind::vlc:
        return u"VLC"_s;
    case PlayerKind::mpv:
        return u"MPV"_s;
    }
    return {};
}

QList<PlayerKind> allPlayerKinds()
{
    return { PlayerKind::avplayer, PlayerKind::vlc, PlayerKind::mpv };
}
