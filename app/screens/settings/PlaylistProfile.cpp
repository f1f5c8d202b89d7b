/*
 * Builds the three header texts of the account section from the optional active playlist. Each
 * function reads only its argument and returns a fixed fallback text when no playlist is given.
 */
#include "PlaylistProfile.h"

#include <QTextBoundaryFinder>

namespace PlaylistProfile {

QString initial(const std::optional<Playlist> &playlist)
{
    if (!playlist || playlist->name.isEmpty())
        return QStringLiteral("Z");
    // One user-perceived character, so an accented or combined letter stays whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, playlist->name);
    // toNextBoundary gives the end of the first grapheme; should it report no boundary, left(1)
    // still takes the first code unit.
    const qsizetype end = finder.toNextBoundary();
    return playlist->name.left(end > 0 ? end : 1).toUpper();
}

QString name(const std::optional<Playlist> &playlist)
{
    return playlist ? playlist->name : QStringLiteral("ZumliTV");
}

QString summary(const std::optional<Playlist> &playlist)
{
    if (!playlist)
        return QStringLiteral("Aktif playlist yok");
    static const QString separator = QStringLiteral(" · ");
    if (playlist->playlistType == PlaylistType::m3u)
        return QStringLiteral("M3U") + separator + playlist->m3uURL.value_or(playlist->serverURL);
    return QStringLiteral("Xtream") + separator + playlist->serverURL;
}

} // namespace PlaylistProfile
