/*
 * Decodes the provider's series list elements and series-information answers, and turns them into
 * catalogue Series values with seasons of numbered episodes. List elements are read forgivingly
 * and never fail once they are objects. The information answer holds a strict "info" object and an
 * "episodes" part that is either an object keyed by season or a flat list; each episode decodes on
 * its own, and one that fails is dropped rather than failing the answer.
 * SeriesInfoResponse::toSeries then groups episodes into seasons in numeric order, sorts each
 * season by episode number and fills missing numbers from titles or positions.
 */
#include "shared/providers/XtreamSeriesResponses.h"

#include "shared/providers/XtreamFieldRules.h"
#include "shared/providers/XtreamLiveResponses.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

using namespace XtreamFieldRules;

namespace {

// SeriesResponse::decode compares the matcher's result with these enumerators, so their order must
// match kSeriesKeys entry for entry.
enum SeriesKey {
    kNum,
    kName,
    kTitle,
    kYear,
    kStreamType,
    kSeriesId,
    kCover,
    kRating,
    kRating5based,
    kAdded,
    kLastModified,
    kCategoryId,
    kCategoryIds,
    kContainerExtension,
    kCustomSid,
    kDirectSource,
    kPlot,
    kCast,
    kDirector,
    kGenre,
    kReleaseDate,
    kYoutubeTrailer,
    kBackdropPath,
    kTmdb,
};

constexpr std::string_view kSeriesKeys[] = {
    "num",
    "name",
    "title",
    "year",
    "stream_type",
    "series_id",
    "cover",
    "rating",
    "rating_5based",
    "added",
    "last_modified",
    "category_id",
    "category_ids",
    "container_extension",
    "custom_sid",
    "direct_source",
    "plot",
    "cast",
    "director",
    "genre",
    "release_date",
    "youtube_trailer",
    "backdrop_path",
    "tmdb",
};

bool isEmptyNested(XtreamJsonValue v)
{
    // Example: "info": [] or null counts as absent, while {} is an object and still decodes.
    return v.isNull() || (v.isArray() && v.size() == 0);
}

// Decodes a JSON list of episodes, skipping the ones that do not decode.
QList<EpisodeResponse> decodeEpisodes(XtreamJsonValue list)
{
    QList<EpisodeResponse> episodes;
    episodes.reserve(list.size());
    // Elements that are not objects or hold a mistyped strict field are left out, so one broken
    // episode does not cost its season the others.
    for (const auto element : list.elements()) {
        if (auto episode = EpisodeResponse::decode(element))
            episodes.append(std::move(*episode));
    }
    return episodes;
}

std::int64_t orderKey(const EpisodeResponse &e)
{
    // EpisodeResponse::decode stores one number in both fields, so the key is that number, or 0
    // when neither key gave one.
    return e.episodeNum ? *e.episodeNum : e.num.value_or(0);
}

QList<Episode> buildSeasonEpisodes(QList<EpisodeResponse> group, std::optional<std::int64_t> fallbackSeason)
{
    // A stable sort keeps provider order among equal keys. Example: keys 3, 0, 1 sort to 0, 1, 3,
    // and the episode numbered 0, now at index 0, becomes number 1 in toEpisode unless its title
    // names one.
    std::stable_sort(group.begin(), group.end(),
        [](const EpisodeResponse &a, const EpisodeResponse &b) { return orderKey(a) < orderKey(b); });
    QList<Episode> episodes;
    episodes.reserve(group.size());
    for (qsizetype i = 0; i < group.size(); ++i)
        episodes.append(group.at(i).toEpisode(i, fallbackSeason));
    return episodes;
}

Season makeSeason(std::int64_t number, QList<Episode> episodes)
{
    Season s;
    // Each season gets a fresh UUID, so season ids differ between conversions of the same answer.
    s.id = xtreamFreshIdentifier();
    // Counted before the list is moved in below. Example: number 2 with five episodes gives the
    // name "Sezon 2" and a count of 5.
    s.episodeCount = episodes.size();
    s.name = QStringLiteral("Sezon ") + QString::number(number);
    s.seasonNumber = number;
    s.episodes = std::move(episodes);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------

std::optional<SeriesResponse> SeriesResponse::decode(XtreamJsonValue value, XtreamTextPool *pool)
{
    // Same single pass as the film list: repeated keys overwrite, unknown keys are skipped, and
    // there is no identity check.
    if (!value.isObject())
        return std::nullopt;
    SeriesResponse r;
    XtreamKeyMatcher keys(kSeriesKeys);
    for (const auto &[key, v] : value.members()) {
        switch (keys.find(key)) {
        case kNum:
            r.num = forgivingInteger(v);
            break;
        case kName:
            r.name = forgivingText(v);
            break;
        case kTitle:
            r.title = forgivingText(v);
            break;
        case kYear:
            r.year = forgivingText(v, pool);
            break;
        case kStreamType:
            r.streamType = forgivingText(v, pool);
            break;
        case kSeriesId:
            r.seriesId = forgivingInteger(v);
            break;
        case kCover:
            r.cover = forgivingText(v);
            break;
        case kRating:
            // Unlike the film list, the rating is stored as text through numberAsText with the
            // double reading tried first, while rating_5based stays a number.
            r.rating = numberAsText(v, NumberOrder::DoubleFirst, pool);
            break;
        case kRating5based:
            r.rating5based = lenientNumber(v);
            break;
        case kAdded:
            r.added = forgivingText(v);
            break;
        case kLastModified:
            r.lastModified = forgivingText(v);
            break;
        case kCategoryId:
            // A bare number is the same id as its text, as for live streams.
            r.categoryId = v.isNumber() ? numberAsText(v, NumberOrder::IntegerFirst, pool) : forgivingText(v, pool);
            break;
        case kCategoryIds:
            r.categoryIds = forgivingIntegerList(v);
            break;
        case kContainerExtension:
            r.containerExtension = forgivingText(v, pool);
            break;
        case kCustomSid:
            r.customSid = forgivingText(v, pool);
            break;
        case kDirectSource:
            r.directSource = forgivingText(v, pool);
            break;
        case kPlot:
            r.plot = forgivingText(v);
            break;
        case kCast:
            r.cast = forgivingText(v);
            break;
        case kDirector:
            r.director = forgivingText(v);
            break;
        case kGenre:
            r.genre = forgivingText(v, pool);
            break;
        case kReleaseDate:
            r.releaseDate = forgivingText(v, pool);
            break;
        case kYoutubeTrailer:
            r.youtubeTrailer = forgivingText(v);
            break;
        case kBackdropPath:
            r.backdropPath = forgivingTextList(v);
            break;
        case kTmdb:
            // The "tmdb" key fills tmdbId as a trimmed lenient integer.
            r.tmdbId = lenientInteger(v, Trim::Trimmed);
            break;
        default:
            break;
        }
    }
    return r;
}

// Copies the record and converts the copy, leaving this one unchanged.
Series SeriesResponse::toSeries() const &
{
    return SeriesResponse(*this).toSeries();
}

Series SeriesResponse::toSeries() &&
{
    Series result;
    std::move(*this).toSeries(result);
    return result;
}

// Moves texts out of this record, which must not be read afterwards.
void SeriesResponse::toSeries(Series &target, XtreamTextPool *) &&
{
    Series &s = target;
    // Without a series id the id is a fresh UUID while streamId below is 0.
    s.id = seriesId ? QString::number(*seriesId) : xtreamFreshIdentifier();
    s.num = num.value_or(0);
    // Here the name wins over the title, the opposite of the film conversion.
    s.name = name ? std::move(*name) : (title ? std::move(*title) : QString());
    s.streamType = streamType ? std::move(*streamType) : QStringLiteral("series");
    s.streamId = seriesId.value_or(0);
    // The cover is copied into the icon before being moved into s.cover further down; reversing
    // the two would leave the icon empty.
    s.streamIcon = cover;
    s.rating = std::move(rating);
    s.rating5based = rating5based;
    s.added = std::move(added);
    s.lastModified = std::move(lastModified);
    s.categoryId = std::move(categoryId);
    s.categoryIds = std::move(categoryIds);
    s.containerExtension = std::move(containerExtension);
    s.customSid = std::move(customSid);
    s.directSource = std::move(directSource);
    s.plot = std::move(plot);
    s.cast = std::move(cast);
    s.director = std::move(director);
    s.genre = std::move(genre);
    // The release date falls back to the year text.
    s.releaseDate = releaseDate ? std::move(releaseDate) : std::move(year);
    s.youtubeTrailer = std::move(youtubeTrailer);
    s.cover = std::move(cover);
    s.backdropPath = std::move(backdropPath);
    s.tmdbId = tmdbId;
}

// ---------------------------------------------------------------------------

std::optional<EpisodeInfoResponse> EpisodeInfoResponse::decode(XtreamJsonValue value)
{
    // Every field here is forgiving or lenient, so only a non-object rejects episode info; a
    // mistyped value just leaves its field unset.
    if (!value.isObject())
        return std::nullopt;
    EpisodeInfoResponse r;
    for (const auto &[key, v] : value.members()) {
        if (key == "tmdb_id")
            r.tmdbId = lenientInteger(v, Trim::Untrimmed);
        else if (key == "release_date")
            r.releasedate = forgivingText(v);
        else if (key == "plot")
            r.plot = forgivingText(v);
        else if (key == "duration")
            r.duration = forgivingText(v);
        else if (key == "video_quality")
            r.videoQuality = forgivingText(v);
        else if (key == "audio")
            r.audio = forgivingText(v);
        else if (key == "audio_channels")
            r.audioChannels = forgivingText(v);
        else if (key == "rating")
            r.rating = numberAsText(v, NumberOrder::IntegerFirst);
        else if (key == "rating_5based")
            r.rating5based = lenientNumber(v);
    }
    return r;
}

// Strict fields reject the episode on a mistyped value. The two number keys are only remembered
// during the walk, so episode_num can be preferred whatever order the keys arrive in.
std::optional<EpisodeResponse> EpisodeResponse::decode(XtreamJsonValue value)
{
    if (!value.isObject())
        return std::nullopt;
    EpisodeResponse r;
    XtreamJsonValue episodeNum, num;
    for (const auto &[key, v] : value.members()) {
        bool ok = true;
        if (key == "id")
            ok = strictTextOrNumber(v, r.id);
        else if (key == "episode_num")
            episodeNum = v;
        else if (key == "num")
            num = v;
        else if (key == "title")
            ok = strictTextOrNumber(v, r.title);
        else if (key == "container_extension")
            ok = strictTextOrNumber(v, r.containerExtension);
        else if (key == "info") {
            // Null or an empty list leaves the info absent; an object that fails to decode rejects
            // the whole episode. A repeated "info" key replaces or clears the earlier one.
            if (!isEmptyNested(v)) {
                r.info = EpisodeInfoResponse::decode(v);
                ok = r.info.has_value();
            } else {
                r.info.reset();
            }
        } else if (key == "custom_sid")
            ok = strictTextOrNumber(v, r.customSid);
        else if (key == "added")
            ok = strictTextOrNumber(v, r.added);
        else if (key == "season")
            ok = strictIntegerOrText(v, r.season);
        else if (key == "cover")
            ok = strictTextOrNumber(v, r.cover);
        if (!ok)
            return std::nullopt;
    }
    // episode_num wins, and num is used only when episode_num gives no number; both fields then
    // hold the same value. Example: no episode_num key and "num": 4 gives 4 in both.
    auto number = lenientInteger(episodeNum, Trim::Untrimmed);
    if (!number)
        number = lenientInteger(num, Trim::Untrimmed);
    r.episodeNum = number;
    r.num = number;
    return r;
}

// The number is the decoded one, else the 1-based position; a decoded 0 counts as missing and is
// recovered from the title or the position.
Episode EpisodeResponse::toEpisode(qsizetype index, std::optional<std::int64_t> fallbackSeason) const
{
    std::int64_t number = episodeNum ? *episodeNum : (num ? *num : std::int64_t(index) + 1);
    if (number == 0) {
        // A provider number of 0: the title may carry it ("S01E07",
        // "12. Bölüm"); otherwise the position gives it.
        std::optional<std::int64_t> fromTitle;
        if (title) {
            // thread_local compiles each pattern once per thread instead of on every call.
            thread_local const QRegularExpression episodeMark(
                QStringLiteral("E(\\d+)"), QRegularExpression::CaseInsensitiveOption);
            thread_local const QRegularExpression partMark(
                QStringLiteral("(\\d+)\\.\\s*Bölüm"), QRegularExpression::CaseInsensitiveOption);
            if (const auto m = episodeMark.match(*title); m.hasMatch())
                fromTitle = wholeNumber(m.captured(1));
            // The second pattern is tried only when the first finds nothing.
            if (!fromTitle) {
                if (const auto m = partMark.match(*title); m.hasMatch())
                    fromTitle = wholeNumber(m.captured(1));
            }
        }
        // Example: a title with neither mark at index 2 gives number 3.
        number = fromTitle ? *fromTitle : std::int64_t(index) + 1;
    }

    Episode e;
    // The provider id is kept when present; otherwise each conversion makes a new UUID.
    e.id = id ? *id : xtreamFreshIdentifier();
    e.num = number;
    e.title = title.value_or(QString());
    e.containerExtension = containerExtension.value_or(QString());
    if (info) {
        EpisodeInfo i;
        i.tmdbId = info->tmdbId;
        i.releasedate = info->releasedate;
        i.plot = info->plot;
        i.duration = info->duration;
        i.videoQuality = info->videoQuality;
        i.audio = info->audio;
        i.audioChannels = info->audioChannels;
        i.rating = info->rating;
        i.rating5based = info->rating5based;
        e.info = std::move(i);
    }
    e.customSid = customSid;
    e.added = added;
    // The episode's own season wins; fallbackSeason fills it only when missing, and the flat-list
    // path passes none.
    e.season = season ? season : fallbackSeason;
    e.cover = cover;
    return e;
}

// ---------------------------------------------------------------------------

std::optional<SeriesInfo> SeriesInfo::decode(XtreamJsonValue value)
{
    // Keys here are camelCase. Every field is strict with number or text accepted, so a mistyped
    // field rejects the info and, through SeriesInfoResponse::decode, the whole answer.
    if (!value.isObject())
        return std::nullopt;
    SeriesInfo r;
    for (const auto &[key, v] : value.members()) {
        bool ok = true;
        if (key == "tmdbId")
            ok = strictIntegerOrText(v, r.tmdbId);
        else if (key == "name")
            ok = strictTextOrNumber(v, r.name);
        else if (key == "cover")
            ok = strictTextOrNumber(v, r.cover);
        else if (key == "plot")
            ok = strictTextOrNumber(v, r.plot);
        else if (key == "cast")
            ok = strictTextOrNumber(v, r.cast);
        else if (key == "director")
            ok = strictTextOrNumber(v, r.director);
        else if (key == "genre")
            ok = strictTextOrNumber(v, r.genre);
        else if (key == "releasedate")
            ok = strictTextOrNumber(v, r.releasedate);
        else if (key == "rating") {
            // Panels send the rating as a text or a number; a number must not
            // cost the whole series its episodes.
            if (v.isNumber())
                r.rating = numberAsText(v, NumberOrder::DoubleFirst);
            else
                ok = strictTextOrNumber(v, r.rating);
        } else if (key == "rating5based")
            ok = strictNumberOrText(v, r.rating5based);
        else if (key == "duration")
            ok = strictTextOrNumber(v, r.duration);
        else if (key == "youtubeTrailer")
            ok = strictTextOrNumber(v, r.youtubeTrailer);
        else if (key == "backdropPath")
            ok = strictTextList(v, r.backdropPath);
        if (!ok)
            return std::nullopt;
    }
    return r;
}

// A failed info rejects the answer; episodes never do. An "episodes" object yields both a flat
// list of all episodes and per-key lists in key order, skipping values that are not lists; a bare
// list fills only the flat one, and any other kind leaves both absent.
std::optional<SeriesInfoResponse> SeriesInfoResponse::decode(XtreamJsonValue value)
{
    if (!value.isObject())
        return std::nullopt;
    SeriesInfoResponse r;
    const XtreamJsonValue info = value.member("info");
    if (info.isPresent() && !isEmptyNested(info)) {
        r.info = SeriesInfo::decode(info);
        if (!r.info)
            return std::nullopt;
    }
    const XtreamJsonValue episodes = value.member("episodes");
    if (episodes.isObject()) {
        SeasonLists dict;
        QList<EpisodeResponse> all;
        for (const auto &[key, list] : episodes.members()) {
            if (!list.isArray())
                continue;
            QList<EpisodeResponse> seasonEpisodes = decodeEpisodes(list);
            // Copied into the flat list before the move on the next line empties the season list.
            all.append(seasonEpisodes);
            // The key text is kept as given, such as "01"; toSeries turns it into a number later.
            dict.append({ QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(seasonEpisodes) });
        }
        r.episodes = std::move(all);
        r.episodesDict = std::move(dict);
    } else if (episodes.isArray()) {
        r.episodes = decodeEpisodes(episodes);
    }
    return r;
}

// The series id comes from the caller, since the information answer does not carry one. Seasons
// come from the keyed lists when present, else from each episode's own season in the flat list.
Series SeriesInfoResponse::toSeries(qint64 seriesId) const
{
    static const SeriesInfo noInfo;
    const SeriesInfo &i = info ? *info : noInfo;

    Series s;
    s.id = QString::number(seriesId);
    s.num = 0;
    s.name = i.name.value_or(QString());
    s.streamType = QStringLiteral("series");
    s.streamId = seriesId;
    s.streamIcon = i.cover;
    s.rating = i.rating;
    s.rating5based = i.rating5based;
    // The information carries neither a date added nor a category.
    s.plot = i.plot;
    s.cast = i.cast;
    s.director = i.director;
    s.genre = i.genre;
    s.releaseDate = i.releasedate;
    s.duration = i.duration;
    s.youtubeTrailer = i.youtubeTrailer;
    s.cover = i.cover;
    s.backdropPath = i.backdropPath;
    s.tmdbId = i.tmdbId;

    QList<Season> seasons;
    if (episodesDict && !episodesDict->isEmpty()) {
        // Keys are compared as whole numbers, so "1" and "01" make one season;
        // an episode filed under both spellings (same provider id) is kept
        // once. Episodes under a key that is no number go to the season they
        // name themselves, else to season 0.
        struct Group
        {
            QList<EpisodeResponse> episodes;
            QSet<QString> ids;
        };
        // std::map keeps groups in ascending numeric order, so season 10 follows season 2.
        std::map<std::int64_t, Group> groups;
        for (const auto &[key, list] : *episodesDict) {
            // Example: keys "1" and " 01 " both give 1 after trimming and land in one group.
            if (const auto number = wholeNumber(key.trimmed())) {
                Group &g = groups[*number];
                QSet<QString> added;
                // Ids from this key go to a separate set first, so repeats within one key's list
                // are all kept; only ids already seen under an earlier key are skipped. Episodes
                // without an id are never skipped.
                for (const auto &episode : list) {
                    if (episode.id && g.ids.contains(*episode.id))
                        continue;
                    if (episode.id)
                        added.insert(*episode.id);
                    g.episodes.append(episode);
                }
                g.ids.unite(added);
            } else {
                // Each episode is copied so its season can be set to the group it lands in; a
                // missing season becomes 0.
                for (const auto &episode : list) {
                    EpisodeResponse copy = episode;
                    const std::int64_t number = copy.season.value_or(0);
                    copy.season = number;
                    groups[number].episodes.append(std::move(copy));
                }
            }
        }
        for (auto &[number, group] : groups) {
            // A key with an empty list, or one whose episodes were all duplicates, still creates a
            // group; skipping it avoids an empty season.
            if (group.episodes.isEmpty())
                continue;
            // The group number is the fallback season, so keyed episodes without their own season
            // take the key's number.
            seasons.append(makeSeason(number, buildSeasonEpisodes(std::move(group.episodes), number)));
        }
    } else if (episodes && !episodes->isEmpty()) {
        // Flat-list path: episodes are grouped by their own season, missing as 0, with no
        // de-duplication and no fallback season.
        std::map<std::int64_t, QList<EpisodeResponse>> groups;
        for (const auto &episode : *episodes)
            groups[episode.season.value_or(0)].append(episode);
        for (auto &[number, group] : groups)
            seasons.append(makeSeason(number, buildSeasonEpisodes(std::move(group), std::nullopt)));
    }
    // With no episodes in either form the series gets an empty season list.
    s.seasons = std::move(seasons);
    return s;
}
