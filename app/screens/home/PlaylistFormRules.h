#pragma once

#include "shared/model/Playlist.h"

#include <QString>

// The rules the playlist sheets share: what makes a form complete, how a
// typed link is completed, and how a playlist's address is shown.
namespace PlaylistFormRules {

// Without leading and trailing white space and line breaks.
QString trimmed(const QString &text);

// An account needs a name, a server and a username that are more than
// blanks, and a password of any characters (blanks count as filled).
bool isXtreamFormComplete(
    const QString &name, const QString &serverURL, const QString &username, const QString &password);
// A link playlist needs a name and a link that are more than blanks.
bool isM3UFormComplete(const QString &name, const QString &link);

// The trimmed link, with "http://" put in front unless it already starts
// with "http://" or "https://" (compared in exact case).
QString normalisedM3ULink(const QString &link);

// The address a playlist is known by: an M3U playlist's link (its server
// address when it has none), an account's server address.
QString sourceAddress(const Playlist &playlist);

// "m3u · <address>" or "xtream · <server> · <username>".
QString sourceLine(const Playlist &playlist);

} // namespace PlaylistFormRules
