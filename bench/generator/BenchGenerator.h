#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Writers of large, realistic provider catalogues for the benchmarks: an
// M3U playlist mixing live channels, films and series episodes, the JSON
// answers of an Xtream Codes panel, and XMLTV guides. Every writer is
// deterministic: the same sizes and seed give the same bytes. Each throws
// std::runtime_error when the file cannot be written.
//
// Category ids are shared between the category lists and the streams:
// live categories are numbered from 1, film categories from 1001 and series
// categories from 2001; a stream writer given `categories` = n uses the
// first n ids of its kind (write the category list with the same n).
namespace BenchGenerator {

enum class CategoryKind { Live, Vod, Series };

constexpr int kDefaultLiveCategories = 120;
constexpr int kDefaultVodCategories = 80;
constexpr int kDefaultSeriesCategories = 40;

// "#EXTM3U" playlist of `entries` entries: about 55 % live channels
// (tvg-id, tvg-name, tvg-logo, group-title; .ts, .m3u8 or bare addresses),
// 30 % films ("Title (Year)", .mp4/.mkv/.avi addresses under /movie/) and
// 15 % series episodes ("Show S01 E02", "Show 1x02", "Show 1. Sezon 2. Bölüm"
// under /series/).
void writeM3U(const QString &path, int entries, quint32 seed = 1);

// A playlist shaped unlike writeM3U's, as panels that sell series write
// them: about 70 % series episodes (long runs of long-named shows with
// episode titles, in a few thousand groups), 18 % films and 12 % live
// channels, every entry with long attributes (tvg-name, a long logo
// address, catchup and rating attributes): about 90 MB for 315,000 entries.
void writeSeriesHeavyM3U(const QString &path, int entries, quint32 seed = 11);

// "get_live_streams": a JSON array of `count` live streams.
void writeLiveStreams(
    const QString &path, int count, int categories = kDefaultLiveCategories, quint32 seed = 2);
// "get_vod_streams": a JSON array of `count` films.
void writeVodStreams(
    const QString &path, int count, int categories = kDefaultVodCategories, quint32 seed = 3);
// "get_series": a JSON array of `count` series.
void writeSeries(const QString &path, int count, int categories = kDefaultSeriesCategories, quint32 seed = 4);
// "get_live_categories" / "get_vod_categories" / "get_series_categories".
void writeCategories(const QString &path, CategoryKind kind, int count, quint32 seed = 5);

// An XMLTV document of `channels` channels with `days` days of programmes
// each (about 24 a day: 3,000 channels x 7 days is about 500,000
// programmes), times as "yyyyMMddHHmmss +0300". `firstDay` (midnight at
// +03:00 of that date) defaults to 2025-01-06. gzip-compressed when `gzip`.
void writeXmltv(const QString &path, int channels, int days, bool gzip, quint32 seed = 6,
    const QDate &firstDay = QDate());

// The tvg-id / epg_channel_id of live channel `index` (0-based), as used by
// writeM3U, writeLiveStreams and writeXmltv, so guides and playlists match.
QString channelEpgId(int index);

// The panel address and account written into the playlist's stream and
// guide addresses ("http://panel.example.com:8080", "benchuser",
// "benchpass"), for readers that serve the playlist under another address.
QString panelAddress();
QString panelUsername();
QString panelPassword();

// The sizes of a whole catalogue: at scale 1 a playlist of 300,000 entries,
// 45,000 live streams, 150,000 films, 20,000 series and a guide of 3,000
// channels x 7 days; every count is multiplied by the scale (at least 1).
struct CatalogueSizes
{
    int playlistEntries = 0;
    int liveStreams = 0;
    int vodStreams = 0;
    int series = 0;
    int guideChannels = 0;
    int guideDays = 7;

    static CatalogueSizes atScale(double scale);
};

// Writes the whole catalogue into `dir` under the names the benchmarks and
// the demo provider read: playlist.m3u, live_streams.json, vod_streams.json,
// series.json, live_categories.json, vod_categories.json,
// series_categories.json, xmltv.xml and xmltv.xml.gz. `written` is called
// after each file with its path and the milliseconds it took. The guide
// starts on `firstDay` (default as writeXmltv). Throws std::runtime_error.
void writeCatalogue(const QString &dir, const CatalogueSizes &sizes, const QDate &firstDay = QDate(),
    const std::function<void(const QString &path, qint64 ms)> &written = {});

} // namespace BenchGenerator
