#include "shared/providers/M3USeriesCollector.h"

#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3UText.h"

#include <QCollator>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <map>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

void M3USeriesCollector::add(const QString &title, const QString &url, const QString &groupId,
    const QString &groupName, const std::optional<QString> &logo)
{
    add(title, url, groupId, groupName, logo, M3UClassifier::parseSeriesEpisode(title));
}

QString M3USeriesCollector::showKey(const QString &showName)
{
    return showName.toLower().normalized(QString::NormalizationForm_C);
}

void M3USeriesCollector::add(const QString &title, const QString &url, const QString &groupId,
    const QString &groupName, const std::optional<QString> &logo,
    const std::optional<M3USeriesEpisode> &split)
{
    add(showKey(split ? split->showName : title), title, url, groupId, groupName, logo, split);
}

void M3USeriesCollector::add(const QString &key, const QString &title, const QString &url,
    const QString &groupId, const QString &groupName, const std::optional<QString> &logo,
    const std::optional<M3USeriesEpisode> &split)
{
    const QString &showName = split ? split->showName : title;
    qsizetype index = m_index.value(key, -1);
    if (index < 0) {
        index = m_buckets.size();
        m_index.insert(key, index);
        m_buckets.append(M3USeriesBucket { showName, groupId, groupName, logo, {} });
    }
    M3USeriesBucket &bucket = m_buckets[index];
    if (!bucket.cover && logo)
        bucket.cover = logo;
    const int season = split ? split->season : 1;
    const int episode = split ? split->episode : int(bucket.episodes.size()) + 1;
    // A show's lines mostly repeat one logo: they share the bucket's text.
    const bool sameCover = logo && bucket.cover && *logo == *bucket.cover;
    bucket.episodes.append(M3USeriesEpisodeEntry { title, url, season, episode, sameCover ? bucket.cover : logo });
}

QList<Series> M3USeriesCollector::buildSeries(qint64 firstNumber, QThreadPool *pool) const
{
    std::vector<qsizetype> order(size_t(m_buckets.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (m_buckets.size() > 1) {
        QCollator collator { QLocale() };
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return collator.compare(m_buckets[a].showName, m_buckets[b].showName) < 0;
        });
    }

    static const QString seriesType = u"series"_s;
    QList<Series> result(m_buckets.size());
    // Shows are independent once numbered: build them in slices.
    const qsizetype count = m_buckets.size();
    const int slices = int(qMin<qsizetype>(count, 64));
    Series *out = result.data(); // (detached once, before the threads write)
    M3UParallel::forEach(pool, slices, [&](int slice) {
        for (qsizetype position = count * slice / slices; position < count * (slice + 1) / slices;
             ++position) {
            const M3USeriesBucket &bucket = m_buckets[order[size_t(position)]];
            const qint64 number = firstNumber + position;
            // Seasons in ascending order; entries of one season in playlist order.
            std::map<int, QList<M3USeriesEpisodeEntry>> bySeason;
            for (const M3USeriesEpisodeEntry &entry : bucket.episodes)
                bySeason[entry.season].append(entry);
            QList<Season> seasons;
            seasons.reserve(qsizetype(bySeason.size()));
            for (auto &[seasonNumber, entries] : bySeason)
                seasons.append(makeSeason(seasonNumber, std::move(entries), number));

            Series &series = out[position];
            series.id = u"m3u_series_"_s + M3UText::decimal(number);
            series.num = number;
            series.name = bucket.showName;
            series.streamType = seriesType;
            series.streamId = number;
            series.streamIcon = bucket.cover;
            series.categoryId = bucket.categoryId;
            series.cover = bucket.cover;
            series.seasons = std::move(seasons);
        }
    });
    return result;
}

Season M3USeriesCollector::makeSeason(
    int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const M3USeriesEpisodeEntry &a, const M3USeriesEpisodeEntry &b) { return a.episode < b.episode; });
    static const QString defaultExtension = u"mp4"_s;
    const QString prefix
        = u"m3u_ep_"_s + M3UText::decimal(seriesNumber) + u'_' + M3UText::decimal(seasonNumber) + u'_';

    QList<Episode> episodes;
    episodes.reserve(entries.size());
    qint64 position = 1;
    for (M3USeriesEpisodeEntry &entry : entries) {
        Episode episode;
        episode.id = prefix + M3UText::decimal(entry.episode);
        episode.num = entry.episode >= 1 ? entry.episode : position;
        episode.title = std::move(entry.title);
        episode.containerExtension = M3UClassifier::fileExtension(entry.url).value_or(defaultExtension);
        episode.season = seasonNumber;
        episode.cover = std::move(entry.cover);
        episode.streamURL = std::move(entry.url);
        episodes.append(std::move(episode));
        ++position;
    }

    Season season;
    season.id = newUuidText();
    season.episodeCount = episodes.size();
    season.name = u"Sezon "_s + M3UText::decimal(seasonNumber);
    season.seasonNumber = seasonNumber;
    season.episodes = std::move(episodes);
    return season;
}
