#pragma once

#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"

#include <QList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class StorageService;
class XMLTVService;
class XtreamAPIService;

// Which programmes a channel has. In order: the provider's short guide for
// the channel's stream (Xtream Codes playlists only), a custom XMLTV guide
// from the settings, the provider's own XMLTV guide (for an M3U playlist the
// guide its header names, never the shared client's); the first source with
// programmes inside the retention window wins. The result is ordered by
// start time (entries without a start last) and near-duplicates are merged.
// Every failure on the way leads to the next source; the end of the road is
// an empty list when a source answered, and EPGUnavailableError when every
// source asked failed (the guide could not be loaded).
//
// Holds no state: the settings are read at each call. Awaitable from any
// thread with an event loop; downloads, decoding and parsing run on the
// clients' own threads.
class EPGResolver
{
public:
    EPGResolver(StorageService &storage, XtreamAPIService &api, XMLTVService &xmltv);

    // The resolver of the application (shared store, client and guide
    // service), created on first use; never destroyed.
    static EPGResolver &shared();

    // `playlistGuideURL`: the guide address the header of the active M3U
    // playlist names (M3UPlaylistData::epgURL); it is that playlist's
    // provider guide. Xtream Codes playlists use the client's guide address.
    QCoro::Task<QList<EPGItem>> resolvePrograms(Channel channel, std::optional<QUrl> playlistGuideURL = {});

    // Downloads the guide at `url` again (past both caches, or joining the
    // download already running) and returns its number of channel ids.
    // Throws what the guide service throws.
    QCoro::Task<int> refreshGuide(QUrl url);

    // The stream id of a channel: `streamId`, else `id` read whole as a
    // decimal integer ("+"/"-" allowed, nothing else).
    static std::optional<qint64> streamIdFor(const Channel &channel);
    // Stable order by start, entries whose start is 0 last; then
    // mergeDuplicates.
    static QList<EPGItem> orderedAndMerged(QList<EPGItem> items);
    // Collapses runs of near-duplicates (same trimmed, lower-cased title;
    // starts at most an hour apart, or for entries without a start the same
    // start text or guide id), keeping the one with the longer description.
    static QList<EPGItem> mergeDuplicates(const QList<EPGItem> &items);

private:
    // The entries of `guideId` in the guide at `url` inside the retention
    // window; nothing when the fetch fails.
    QCoro::Task<std::optional<QList<EPGItem>>> fromGuide(QUrl url, QString guideId);

    StorageService &m_storage;
    XtreamAPIService &m_api;
    XMLTVService &m_xmltv;
};
