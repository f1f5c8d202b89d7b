#include "shared/providers/M3USeriesCollector.h"

#include "shared/providers/M3UHugeArena.h"
#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3UText.h"

#include <QCollator>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

quint32 append(std::u16string &text, QStringView part)
{
    text.append(part.utf16(), size_t(part.size()));
    return quint32(part.size());
}

} // namespace

// ---------------------------------------------------------------------------

void M3USeriesRun::add(QStringView showName, QStringView title, QStringView url,
    std::optional<QStringView> logo, const QString &groupId, std::optional<Numbers> split)
{
    Q_ASSERT(!m_placedLines); // a taken run is complete
    // Lines of one show mostly come one after another: the key is made
    // only when the show name changes.
    if (m_lastShow < 0 || showName != QStringView(m_lastName)) {
        m_lastName = showName.toString();
        const QString key = M3USeriesCollector::showKey(m_lastName);
        auto it = m_index.constFind(key);
        if (it == m_index.constEnd()) {
            it = m_index.insert(key, qsizetype(m_shows.size()));
            m_shows.push_back(Show { key, m_lastName, groupId, {} });
        }
        m_lastShow = it.value();
    }
    Line line;
    line.offset = quint32(m_text.size());
    line.titleSize = append(m_text, title);
    line.urlSize = append(m_text, url);
    if (logo) {
        line.hasLogo = true;
        line.logoSize = append(m_text, *logo);
    }
    if (split) {
        line.split = true;
        line.season = split->season;
        line.episode = split->episode;
    }
    m_shows[size_t(m_lastShow)].lines.push_back(quint32(m_lines.size()));
    m_lines.push_back(line);
}

M3USeriesRun M3USeriesRun::take(std::pmr::memory_resource *memory)
{
    M3USeriesRun taken;
    if (!memory) {
        std::swap(taken, *this);
        return taken;
    }
    if (!m_lines.empty()) {
        taken.m_placedText = m3uPlacedCopy(memory, m_text.data(), m_text.size());
        taken.m_placedLines = m3uPlacedCopy(memory, m_lines.data(), m_lines.size());
        taken.m_placedCount = m_lines.size();
    }
    taken.m_shows = std::move(m_shows);
    m_shows.clear();
    m_text.clear();
    m_lines.clear();
    m_index.clear();
    m_lastName.clear();
    m_lastShow = -1;
    return taken;
}

QStringView M3USeriesRun::title(const Line &line) const
{
    return QStringView(text() + line.offset, qsizetype(line.titleSize));
}

QStringView M3USeriesRun::url(const Line &line) const
{
    return QStringView(text() + line.offset + line.titleSize, qsizetype(line.urlSize));
}

QStringView M3USeriesRun::logo(const Line &line) const
{
    return QStringView(text() + line.offset + line.titleSize + line.urlSize, qsizetype(line.logoSize));
}

// ---------------------------------------------------------------------------

QString M3USeriesCollector::showKey(const QString &showName)
{
    return showName.toLower().normalized(QString::NormalizationForm_C);
}

void M3USeriesCollector::add(const QString &title, const QString &url, const QString &groupId,
    const QString &groupName, const std::optional<QString> &logo)
{
    add(title, url, groupId, groupName, logo, M3UClassifier::parseSeriesEpisode(title));
}

void M3USeriesCollector::add(const QString &title, const QString &url, const QString &groupId,
    const QString & /*groupName*/, const std::optional<QString> &logo,
    const std::optional<M3USeriesEpisode> &split)
{
    if (!m_runOpen) {
        m_runs.emplace_back();
        m_runOpen = true;
    }
    M3USeriesRun &run = m_runs.back();
    run.add(split ? QStringView(split->showName) : QStringView(title), title, url,
        logo ? std::optional<QStringView>(*logo) : std::nullopt, groupId,
        split ? std::optional<M3USeriesRun::Numbers>({ split->season, split->episode }) : std::nullopt);
    const M3USeriesRun::Show &show = run.m_shows[size_t(run.m_lastShow)];
    merge(run, show, show.lines.size() - 1);
}

void M3USeriesCollector::add(M3USeriesRun run)
{
    if (run.isEmpty())
        return;
    m_runOpen = false;
    const M3USeriesRun &kept = m_runs.emplace_back(std::move(run));
    for (const M3USeriesRun::Show &show : kept.m_shows)
        merge(kept, show, 0);
}

void M3USeriesCollector::merge(const M3USeriesRun &run, const M3USeriesRun::Show &show, size_t fromLine)
{
    qsizetype index = m_index.value(show.key, -1);
    if (index < 0) {
        index = qsizetype(m_buckets.size());
        m_index.insert(show.key, index);
        m_buckets.push_back(Bucket { show.name, show.groupId, std::nullopt, {} });
    }
    Bucket &bucket = m_buckets[size_t(index)];
    bucket.lines.reserve(bucket.lines.size() + show.lines.size() - fromLine);
    for (size_t k = fromLine; k < show.lines.size(); ++k) {
        const quint32 line = show.lines[k];
        if (!bucket.cover) {
            const M3USeriesRun::Line &read = run.lines()[line];
            if (read.hasLogo)
                bucket.cover = run.logo(read).toString();
        }
        bucket.lines.push_back(LineRef { &run, line });
    }
}

QList<Series> M3USeriesCollector::buildSeries(qint64 firstNumber, QThreadPool *pool) const
{
    std::vector<qsizetype> order(m_buckets.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (m_buckets.size() > 1) {
        QCollator collator { QLocale() };
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return collator.compare(m_buckets[size_t(a)].showName, m_buckets[size_t(b)].showName) < 0;
        });
    }

    QList<Series> result(qsizetype(m_buckets.size()));
    // Shows are independent once numbered: build them in slices.
    const qsizetype count = result.size();
    const int slices = int(qMin<qsizetype>(count, 64));
    Series *out = result.data(); // (detached once, before the threads write)
    M3UParallel::forEach(pool, slices, [&](int slice) {
        for (qsizetype position = count * slice / slices; position < count * (slice + 1) / slices;
             ++position) {
            out[position] = makeSeries(m_buckets[size_t(order[size_t(position)])], firstNumber + position);
        }
    });
    return result;
}

Series M3USeriesCollector::makeSeries(const Bucket &bucket, qint64 number) const
{
    // Seasons in ascending order, a season's episodes by number; lines of
    // equal numbers keep their playlist order.
    struct Item
    {
        int season;
        int episode;
        size_t index; // in bucket.lines
    };
    std::vector<Item> items;
    items.reserve(bucket.lines.size());
    for (size_t k = 0; k < bucket.lines.size(); ++k) {
        const M3USeriesRun::Line &line = bucket.lines[k].run->lines()[bucket.lines[k].line];
        items.push_back(line.split ? Item { line.season, line.episode, k } : Item { 1, int(k) + 1, k });
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.season != b.season ? a.season < b.season : a.episode < b.episode;
    });

    QList<Season> seasons;
    for (size_t first = 0; first < items.size();) {
        const int seasonNumber = items[first].season;
        size_t end = first + 1;
        while (end < items.size() && items[end].season == seasonNumber)
            ++end;
        EpisodeMaker maker(number, seasonNumber, qsizetype(end - first));
        for (size_t i = first; i < end; ++i) {
            const LineRef &ref = bucket.lines[items[i].index];
            const M3USeriesRun::Line &line = ref.run->lines()[ref.line];
            std::optional<QString> cover;
            if (line.hasLogo) {
                // A show's lines mostly repeat one logo: they share the show's text.
                const QStringView logo = ref.run->logo(line);
                cover = bucket.cover && logo == QStringView(*bucket.cover) ? *bucket.cover : logo.toString();
            }
            maker.add(items[i].episode, ref.run->title(line).toString(), ref.run->url(line).toString(),
                std::move(cover));
        }
        seasons.append(maker.season());
        first = end;
    }

    static const QString seriesType = u"series"_s;
    Series series;
    series.id = M3UText::prefixedNumber(u"m3u_series_", number);
    series.num = number;
    series.name = bucket.showName;
    series.streamType = seriesType;
    series.streamId = number;
    series.streamIcon = bucket.cover;
    series.categoryId = bucket.categoryId;
    series.cover = bucket.cover;
    series.seasons = std::move(seasons);
    return series;
}

M3USeriesCollector::EpisodeMaker::EpisodeMaker(qint64 seriesNumber, int seasonNumber, qsizetype count)
    : m_seasonNumber(seasonNumber)
    , m_idPrefix(u"m3u_ep_"_s + M3UText::decimal(seriesNumber) + u'_' + M3UText::decimal(seasonNumber) + u'_')
{
    m_episodes.reserve(count);
}

void M3USeriesCollector::EpisodeMaker::add(
    int episodeNumber, QString title, QString url, std::optional<QString> cover)
{
    static const QString defaultExtension = u"mp4"_s;
    Episode &episode = m_episodes.emplaceBack();
    episode.id = M3UText::prefixedNumber(m_idPrefix, episodeNumber);
    episode.num = episodeNumber >= 1 ? episodeNumber : m_episodes.size();
    episode.title = std::move(title);
    episode.containerExtension = M3UClassifier::fileExtension(url).value_or(defaultExtension);
    episode.season = m_seasonNumber;
    episode.cover = std::move(cover);
    episode.streamURL = std::move(url);
}

Season M3USeriesCollector::EpisodeMaker::season()
{
    Season season;
    season.id = newUuidText();
    season.episodeCount = m_episodes.size();
    season.name = u"Sezon "_s + M3UText::decimal(m_seasonNumber);
    season.seasonNumber = m_seasonNumber;
    season.episodes = std::move(m_episodes);
    return season;
}

Season M3USeriesCollector::makeSeason(
    int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const M3USeriesEpisodeEntry &a, const M3USeriesEpisodeEntry &b) { return a.episode < b.episode; });
    EpisodeMaker maker(seriesNumber, seasonNumber, entries.size());
    for (M3USeriesEpisodeEntry &entry : entries)
        maker.add(entry.episode, std::move(entry.title), std::move(entry.url), std::move(entry.cover));
    return maker.season();
}
