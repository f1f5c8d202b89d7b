#pragma once

#include <QDateTime>
#include <QString>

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

} // namespace BenchGenerator
