#pragma once

#include "shared/model/RawValue.h"

#include <QList>
#include <QString>

// Which playback engine plays. The raw value is also its JSON form and the
// text of the matching engine choice of the settings record.
enum class PlayerKind {
    avplayer, // "avplayer", shown as "AVPlayer": the platform media player engine
    vlc, // "vlc", shown as "VLC": the libvlc engine
    mpv, // "mpv", shown as "MPV": the libmpv engine
};

QString toRaw(PlayerKind kind);
template<> std::optional<PlayerKind> fromRaw<PlayerKind>(QStringView raw);
// The name shown to the user and sent with usage events.
QString displayName(PlayerKind kind);
// Every case, in declaration order.
QList<PlayerKind> allPlayerKinds();
