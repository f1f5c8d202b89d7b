#include "shared/providers/M3USeriesCollector.h"

#include "shared/providers/M3UHugeArena.h"
#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3UText.h"

#include <QCollator>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <numeric>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// How many different logos and file extensions of a series are shared
// (looked up one by one: a few are the rule, one per episode is possible).
constexpr qsizetype kSharedTexts = 8;

// `value` in decimal after the text, as M3UText::decimal writes it.
void appendDecimal(QString &text, qint64 value)
{
    char16_t digits[24];
    int count = 0;
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[count++] = u'-';
    std::reverse(digits, digits + count);
    text.append(QStringView(digits, count));
}

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// ---------------------------------------------------------------------------

void M3USeriesRun::add(QStringView showName, QStringView title, QStringView url,
    std::optional<QStringView> logo, const QString &groupId, std::optional<Numbers> split)
{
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
    Line &line = m_lines.emplace_back();
    line.title = titleWithUrl(title, url); // (the block keeps the address)
    line.urlSize = quint32(url.size());
    if (logo) {
        if (m_logos.empty() || *logo != QStringView(m_logos.back()))
            m_logos.push_back(logo->toString());
        line.logo = quint32(m_logos.size());
    }
    if (split) {
        line.split = true;
        line.season = split->season;
        line.episode = split->episode;
    }
    m_shows[size_t(m_lastShow)].lines.push_back(quint32(m_lines.size() - 1));
}

QString M3USeriesRun::titleWithUrl(QStringView title, QStringView url)
{
    const qsizetype need = title.size() + 1 + url.size() + 1;
    Filling &f = m_filling;
    if (f.room < need || !f.block.d_ptr()) {
        const qsizetype chars = std::max(kBlockChars, need);
        auto [header, data] = QTypedArrayData<char16_t>::allocate(chars);
        Q_CHECK_PTR(data);
        f.block = QString::DataPointer(header, data, 0); // the run's own reference
        f.cursor = data;
        f.room = chars;
    }
    char16_t *at = f.cursor;
    std::copy_n(title.utf16(), title.size(), at);
    at[title.size()] = u'\0';
    char16_t *rest = at + title.size() + 1;
    std::copy_n(url.utf16(), url.size(), rest);
    rest[url.size()] = u'\0';
    f.cursor += need;
    f.room -= need;
    // One more reference to the block, seen from the title. The block stays
    // shared while this run fills it, so a title that changes detaches
    // rather than write over the texts after it.
    QString::DataPointer part = f.block;
    part.setBegin(at);
    part.size = title.size();
    return QString(std::move(part));
}

M3USeriesRun M3USeriesRun::take()
{
    M3USeriesRun taken;
    taken.m_lines.reserve(m_lines.size());
    std::move(m_lines.begin(), m_lines.end(), std::back_inserter(taken.m_lines));
    taken.m_shows = std::move(m_shows);
    m_shows.clear();
    m_lines.clear();
    m_index.clear();
    m_lastName.clear();
    m_lastShow = -1;
    taken.m_logos = std::move(m_logos);
    m_logos.clear();
    return taken;
}

QString M3USeriesRun::url(const Line &line)
{
    QString::DataPointer block = const_cast<QString &>(line.title).data_ptr(); // one more reference
    block.setBegin(block.ptr + line.title.size() + 1);
    block.size = line.urlSize;
    return QString(std::move(block));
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
    m_single.add(split ? QStringView(split->showName) : QStringView(title), title, url,
        logo ? std::optional<QStringView>(*logo) : std::nullopt, groupId,
        split ? std::optional<M3USeriesRun::Numbers>({ split->season, split->episode }) : std::nullopt);
    merge(m_single, m_single.m_shows[size_t(m_single.m_lastShow)]);
    // The run keeps its shows (their keys are known) but no lines.
    m_single.m_lines.clear();
    m_single.m_logos.clear(); // (the bucket holds its own)
    m_single.m_shows[size_t(m_single.m_lastShow)].lines.clear();
}

void M3USeriesCollector::add(M3USeriesRun run)
{
    for (const M3USeriesRun::Show &show : run.m_shows)
        merge(run, show);
}

void M3USeriesCollector::merge(M3USeriesRun &run, const M3USeriesRun::Show &show)
{
    qsizetype index = m_index.value(show.key, -1);
    if (index < 0) {
        index = qsizetype(m_buckets.size());
        m_index.insert(show.key, index);
        m_buckets.push_back(Bucket { show.name, show.groupId, std::nullopt, {} });
    }
    Bucket &bucket = m_buckets[size_t(index)];
    bucket.lines.reserve(bucket.lines.size() + show.lines.size());
    for (const quint32 k : show.lines) {
        M3USeriesRun::Line &line = run.m_lines[k];
        if (line.logo != 0) {
            // Renumbered in the bucket's logos.
            const QString &logo = run.m_logos[line.logo - 1];
            if (bucket.logos.empty() || bucket.logos.back() != logo)
                bucket.logos.push_back(logo);
            line.logo = quint32(bucket.logos.size());
            if (!bucket.cover)
                bucket.cover = logo;
        }
        bucket.lines.push_back(std::move(line));
    }
}

QList<Series> M3USeriesCollector::buildSeries(qint64 firstNumber, QThreadPool *pool)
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
            Bucket &bucket = m_buckets[size_t(order[size_t(position)])];
            out[position] = makeSeries(bucket, firstNumber + position);
            bucket.lines = {}; // (in its episodes now)
            bucket.logos = {};
        }
    });
    m_buckets.clear();
    m_index.clear();
    return result;
}

Series M3USeriesCollector::makeSeries(Bucket &bucket, qint64 number)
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
        const M3USeriesRun::Line &line = bucket.lines[k];
        items.push_back(line.split ? Item { line.season, line.episode, k } : Item { 1, int(k) + 1, k });
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.season != b.season ? a.season < b.season : a.episode < b.episode;
    });

    QList<Season> seasons;
    QList<QString> extensions;
    QList<QString> covers;
    if (bucket.cover)
        covers.append(*bucket.cover);
    for (size_t first = 0; first < items.size();) {
        const int seasonNumber = items[first].season;
        size_t end = first + 1;
        while (end < items.size() && items[end].season == seasonNumber)
            ++end;
        EpisodeMaker maker(number, seasonNumber, qsizetype(end - first), extensions);
        for (size_t i = first; i < end; ++i) {
            M3USeriesRun::Line &line = bucket.lines[items[i].index];
            std::optional<QString> cover;
            if (line.logo != 0) {
                const QString &logo = bucket.logos[line.logo - 1];
                // A show's lines mostly repeat a few logos (lines of other
                // runs hold texts of their own): equal ones share one text.
                const auto known = std::find(covers.cbegin(), covers.cend(), logo);
                if (known != covers.cend()) {
                    cover = *known;
                } else {
                    if (covers.size() < kSharedTexts)
                        covers.append(logo);
                    cover = logo;
                }
            }
            QString url = M3USeriesRun::url(line); // (before the title moves)
            maker.add(items[i].episode, std::move(line.title), std::move(url), std::move(cover));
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

M3USeriesCollector::EpisodeMaker::EpisodeMaker(
    qint64 seriesNumber, int seasonNumber, qsizetype count, QList<QString> &extensions)
    : m_seasonNumber(seasonNumber)
    , m_idPrefix(u"m3u_ep_"_s + M3UText::decimal(seriesNumber) + u'_' + M3UText::decimal(seasonNumber) + u'_')
    , m_extensions(extensions)
{
    m_episodes.reserve(count);
    m_idText.reserve(count * (m_idPrefix.size() + 4));
    m_idSizes.reserve(size_t(count));
}

void M3USeriesCollector::EpisodeMaker::add(
    int episodeNumber, QString title, QString url, std::optional<QString> cover)
{
    static const QString defaultExtension = u"mp4"_s;
    Episode &episode = m_episodes.emplaceBack();
    // The ids are made together when the season is done.
    const qsizetype idStart = m_idText.size();
    m_idText.append(m_idPrefix);
    appendDecimal(m_idText, episodeNumber);
    m_idSizes.push_back(m_idText.size() - idStart);
    episode.num = episodeNumber >= 1 ? episodeNumber : m_episodes.size();
    episode.title = std::move(title);
    QString extension = M3UClassifier::fileExtension(url).value_or(defaultExtension);
    const auto known = std::find(m_extensions.cbegin(), m_extensions.cend(), extension);
    if (known != m_extensions.cend()) {
        episode.containerExtension = *known;
    } else {
        if (m_extensions.size() < kSharedTexts)
            m_extensions.append(extension);
        episode.containerExtension = std::move(extension);
    }
    episode.season = m_seasonNumber;
    episode.cover = std::move(cover);
    episode.streamURL = std::move(url);
}

Season M3USeriesCollector::EpisodeMaker::season()
{
    // A season's episode ids in one block: one allocation per season
    // instead of one per episode.
    QList<QString> ids = M3UText::textsInOneBlock(m_idText, m_idSizes);
    for (qsizetype i = 0; i < m_episodes.size(); ++i)
        m_episodes[i].id = std::move(ids[i]);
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
    QList<QString> extensions;
    EpisodeMaker maker(seriesNumber, seasonNumber, entries.size(), extensions);
    for (M3USeriesEpisodeEntry &entry : entries)
        maker.add(entry.episode, std::move(entry.title), std::move(entry.url), std::move(entry.cover));
    return maker.season();
}
