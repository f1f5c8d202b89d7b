/*
 * Picks the episode that the play button starts. It scans every season's episodes for ones with a
 * saved position and a positive duration, and ranks them by a running episode index across
 * seasons. It resumes the highest-ranked one unless 95 % of it is watched, in which case it steps
 * to the episode after it. Otherwise it falls back to the first episode of the first listed
 * season.
 */
#include "SeriesResumeTarget.h"

#include "SeriesSeasons.h"

namespace {

// The lowest-numbered episode of the season, or none when the season has no episodes, so callers
// can fall through to another choice.
std::optional<SeriesResumeTarget> firstEpisodeOf(const Season &season)
{
    const QList<Episode> episodes = SeriesSeasons::episodesInOrder(season);
    if (episodes.isEmpty())
        return std::nullopt;
    return SeriesResumeTarget { episodes.first(), season };
}

} // namespace

std::optional<SeriesResumeTarget> SeriesResumeTarget::find(
    const QList<Season> &seasons, const Lookup &position, const Lookup &duration)
{
    struct Candidate
    {
        Episode episode;
        Season season;
        double position = 0;
        double duration = 0;
    };
    std::optional<Candidate> best;
    // Starts below any key built from non-negative counts and episode numbers, so the first
    // qualifying episode always takes it.
    qint64 bestKey = -1;

    for (const Season &season : seasons) {
        // A season without an episode list has nothing to resume, but episodeCount still counts it
        // into `before` for higher seasons.
        if (!season.episodes)
            continue;
        // Episodes of the seasons numbered below this one.
        qint64 before = 0;
        // Counts by season number, not list position. Example: season 1 holds 10 episodes, so
        // episode 3 of season 2 gets key 10 + 3 = 13.
        for (const Season &other : seasons) {
            if (other.seasonNumber < season.seasonNumber)
                before += SeriesSeasons::episodeCount(other);
        }
        for (const Episode &episode : SeriesSeasons::episodesInOrder(season)) {
            const std::optional<double> saved = position(season.seasonNumber, episode.num);
            if (!saved)
                continue;
            const std::optional<double> length = duration(season.seasonNumber, episode.num);
            // A missing or zero duration gives no watched fraction, so the episode is skipped even
            // with a saved position; this also keeps the division below from dividing by zero.
            if (!length || *length <= 0)
                continue;
            const qint64 key = before + episode.num;
            // Strict comparison: on equal keys the first one met keeps the slot.
            if (key > bestKey) {
                best = Candidate { episode, season, *saved, *length };
                bestKey = key;
            }
        }
    }

    if (best) {
        // Example: 1800 of 2000 is 0.9, so that episode resumes; 1900 of 2000 is 0.95 and counts
        // as finished.
        if (best->position / best->duration < 0.95)
            return SeriesResumeTarget { best->episode, best->season };
        // Finished: the next episode of its season, else the first of the
        // next season by number.
        const QList<Episode> episodes = SeriesSeasons::episodesInOrder(best->season);
        // Found by id in the numbered order; when it is last, the search moves on to the next
        // season.
        const auto it = std::find_if(episodes.begin(), episodes.end(),
            [&](const Episode &episode) { return episode.id == best->episode.id; });
        if (it != episodes.end() && std::next(it) != episodes.end())
            return SeriesResumeTarget { *std::next(it), best->season };
        // Relies on `seasons` being sorted, so the first higher-numbered season is the next one;
        // if it has no episodes, the default below is used.
        const auto next = std::find_if(seasons.begin(), seasons.end(),
            [&](const Season &season) { return season.seasonNumber > best->season.seasonNumber; });
        if (next != seasons.end()) {
            if (auto first = firstEpisodeOf(*next))
                return first;
        }
    }
    // Also reached when the finished episode was the very last one, which starts over at the first
    // season.
    if (seasons.isEmpty())
        return std::nullopt;
    return firstEpisodeOf(seasons.first());
}
