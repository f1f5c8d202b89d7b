/*
 * Holds the checks and formatting shared by the playlist sheets. Fields are compared after
 * trimming, so a field of only blanks counts as empty; the functions keep no state.
 */
#include "PlaylistFormRules.h"

namespace PlaylistFormRules {

QString trimmed(const QString &text)
{
    // QString::trimmed removes every Unicode white-space character, line
    // breaks included.
    return text.trimmed();
}

bool isXtreamFormComplete(
    const QString &name, const QString &serverURL, const QString &username, const QString &password)
{
    // The password is the one field left untrimmed, so "  " counts as filled.
    return !trimmed(name).isEmpty() && !trimmed(serverURL).isEmpty() && !trimmed(username).isEmpty()
        && !password.isEmpty();
}

bool isM3UFormComplete(const QString &name, const QString &link)
{
    return !trimmed(name).isEmpty() && !trimmed(link).isEmpty();
}

QString normalisedM3ULink(const QString &link)
{
    const QString text = trimmed(link);
    if (text.startsWith(QLatin1StringView("http://")) || text.startsWith(QLatin1StringView("https://")))
        return text;
    return QStringLiteral("http://") + text;
}

QString sourceAddress(const Playlist &playlist)
{
    if (playlist.playlistType == PlaylistType::m3u)
        return playlist.m3uURL.value_or(playlist.serverURL);
    return playlist.serverURL;
}

QString sourceLine(const Playlist &playlist)
{
    if (playlist.playlistType == PlaylistType::m3u)
        return QStringLiteral("m3u · ") + sourceAddress(playlist);
    return QStringLiteral("xtream · ") + playlist.serverURL + QStringLiteral(" · ") + playlist.username;
}

} // namespace PlaylistFormRules
