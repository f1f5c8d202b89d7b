/*
 * Collects series lines and turns them into compact, numbered series. M3USeriesRun packs each
 * line's title and address bytes into one buffer and groups the lines by show key; take() copies
 * those bytes into the given memory and resets the run. M3USeriesCollector merges the shows of
 * each run into buckets by key. buildRecords() then sorts the shows by name, numbers them in that
 * order and splits each one into seasons on parallel slices. The records it returns keep alive the
 * memory that the line texts point into.
 */
#include "shared/providers/M3USeriesCollector.h"

#include "shared/providers/M3UEpisodeMaker.h"
#include "shared/providers/M3UHugeArena.h"
#include "shared/providers/M3UParallel.h"

#include <QCollator>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <numeric>

namespace {

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// ---------------------------------------------------------------------------

void M3USeriesRun::add(QStringView showName, QByteArrayView title, QByteArrayView url,
    std::optional<QStringView> logo, const QString &groupId, std::optional<Numbers> split)
{
    // Lines of one show mostly come one after another: the key is made
    // only when the show name changes.
    if (m_lastShow < 0 || showName != QStringView(m_lastName)) {
        // Kept as a copy because the next call compares its show name against it.
        m_lastName = showName.toString();
        const QString key = M3USeriesCollector::showKey(m_lastName);
        auto it = m_index.constFind(key);
        // The key is lower-cased and NFC-composed, so "Show" and "show" fall in one show. The
        // first spelling and group id met are the ones kept.
        if (it == m_index.constEnd()) {
            it = m_index.insert(key, qsizetype(m_shows.size()));
            m_shows.push_back(Show { key, m_lastName, groupId, {} });
        }
        m_lastShow = it.value();
    }
    Line &line = m_lines.emplace_back();
    // `text` holds an offset into m_bytes until take() turns it into an address; the title bytes
    // come first and the address bytes follow.
    line.text = quintptr(m_bytes.size());
    line.titleSize = quint32(title.size());
    line.urlSize = quint32(url.size());
    m_bytes.append(title.data(), size_t(title.size()));
    m_bytes.append(url.data(), size_t(url.size()));
    if (logo) {
        // Logos are compared only with the last one stored, and the index is 1-based, with 0
        // meaning no logo. For example, logos A, A, B, A are stored as A, B, A, and the four lines
        // get indexes 1, 1, 2 and 3.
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

M3USeriesRun M3USeriesRun::take(std::pmr::memory_resource *memory)
{
    M3USeriesRun taken;
    // Every offset is rebased onto the copied bytes, so the lines stay valid only as long as
    // `memory` keeps that copy.
    const quintptr base = quintptr(m3uPlacedCopy(memory, m_bytes.data(), m_bytes.size()));
    taken.m_lines.reserve(m_lines.size());
    for (const Line &line : m_lines) {
        Line &placed = taken.m_lines.emplace_back(line);
        placed.text = base + line.text;
    }
    taken.m_shows = std::move(m_shows);
    m_shows.clear();
    m_lines.clear();
    m_bytes.clear();
    m_index.clear();
    m_lastName.clear();
    // With -1 the next add() rebuilds the show key, since the index was cleared.
    m_lastShow = -1;
    taken.m_logos = std::move(m_logos);
    m_logos.clear();
    return taken;
}

// ---------------------------------------------------------------------------

M3USeriesCollector::M3USeriesCollector() = default;
M3USeriesCollector::~M3USeriesCollector() = default;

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
    // The arena is made on first use and later handed to the series records, because single-entry
    // texts are placed in it.
    if (!m_singleMemory)
        m_singleMemory = std::make_shared<M3UHugeArena>(2 * 1024 * 1024, 4096);
    m_single.add(split ? QStringView(split->showName) : QStringView(title), title.toUtf8(), url.toUtf8(),
        logo ? std::optional<QStringView>(*logo) : std::nullopt, groupId,
        split ? std::optional<M3USeriesRun::Numbers>({ split->season, split->episode }) : std::nullopt);
    // Each single entry becomes a one-line run and is merged at once.
    add(m_single.take(m_singleMemory.get()));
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
        // A new bucket takes the show name and group id of the first run that has the show.
        m_buckets.push_back(Bucket { show.name, show.groupId, std::nullopt, {}, {} });
    }
    Bucket &bucket = m_buckets[size_t(index)];
    bucket.lines.reserve(bucket.lines.size() + show.lines.size());
    for (const quint32 k : show.lines) {
        M3USeriesRun::Line line = run.m_lines[k];
        // The run's 1-based logo index is renumbered into the bucket's own logo list, skipping
        // only a repeat of the last logo. The first logo a show gets becomes its cover.
        if (line.logo != 0) {
            // Renumbered in the bucket's logos.
            const QString &logo = run.m_logos[line.logo - 1];
            if (bucket.logos.empty() || bucket.logos.back() != logo)
                bucket.logos.push_back(logo);
            line.logo = quint32(bucket.logos.size());
            if (!bucket.cover)
                bucket.cover = logo;
        }
        bucket.lines.push_back(line);
    }
}

std::shared_ptr<const M3USeriesRecords> M3USeriesCollector::buildRecords(
    qint64 firstNumber, std::shared_ptr<const void> memory, QThreadPool *pool)
{
    std::vector<qsizetype> order(m_buckets.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (m_buckets.size() > 1) {
        QCollator collator { QLocale() };
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // A stable sort with a case-insensitive collator in the default locale; names that collate
        // equal keep the order in which they were first met.
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return collator.compare(m_buckets[size_t(a)].showName, m_buckets[size_t(b)].showName) < 0;
        });
    }

    std::vector<M3USeriesRecords::Show> shows(m_buckets.size());
    // Shows are independent once numbered: ordered in slices.
    const qsizetype count = qsizetype(shows.size());
    // At most 64 slices. Slice s takes sorted positions from count*s/slices up to
    // count*(s+1)/slices. For example, with 130 shows slice 0 takes positions 0 and 1. Each
    // position writes its own entry and bucket, so the slices do not clash.
    const int slices = int(qMin<qsizetype>(count, 64));
    M3UParallel::forEach(pool, slices, [&](int slice) {
        for (qsizetype position = count * slice / slices; position < count * (slice + 1) / slices;
             ++position) {
            Bucket &bucket = m_buckets[size_t(order[size_t(position)])];
            // A show's number is firstNumber plus its sorted place. With firstNumber 100, the
            // third show by name becomes number 102.
            shows[size_t(position)] = this->order(bucket, firstNumber + position);
            // Clearing the bucket releases what was not moved into the show.
            bucket = Bucket(); // (in the show now)
        }
    });
    m_buckets.clear();
    m_index.clear();

    // Line texts point into `memory` and the single-entry arena, so the records hold both.
    std::vector<std::shared_ptr<const void>> kept;
    if (memory)
        kept.push_back(std::move(memory));
    if (m_singleMemory)
        kept.push_back(std::exchange(m_singleMemory, nullptr));
    return std::make_shared<const M3USeriesRecords>(std::move(shows), std::move(kept));
}

QList<Series> M3USeriesCollector::buildSeries(qint64 firstNumber, QThreadPool *pool)
{
    return buildRecords(firstNumber, {}, pool)->all(pool);
}

M3USeriesRecords::Show M3USeriesCollector::order(Bucket &bucket, qint64 number)
{
    // Seasons in ascending order, a season's episodes by number; lines of
    // equal numbers keep their playlist order. A line whose title does not
    // split is season 1, numbered by its place among the show's lines.
    struct Item
    {
        qint32 season;
        qint32 episode;
        quint32 index; // in bucket.lines
    };
    std::vector<Item> items;
    items.reserve(bucket.lines.size());
    // An unsplit line becomes season 1 with its 1-based place among the show's lines as its
    // episode. A third line that does not split is season 1 episode 3, and it sorts among the
    // split episodes of season 1.
    for (size_t k = 0; k < bucket.lines.size(); ++k) {
        const M3USeriesRun::Line &line = bucket.lines[k];
        items.push_back(line.split ? Item { line.season, line.episode, quint32(k) }
                                   : Item { 1, qint32(k) + 1, quint32(k) });
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.season != b.season ? a.season < b.season : a.episode < b.episode;
    });

    M3USeriesRecords::Show show;
    show.number = number;
    show.name = std::move(bucket.showName);
    show.categoryId = std::move(bucket.categoryId);
    show.cover = std::move(bucket.cover);
    show.logos = std::move(bucket.logos);
    show.lines.reserve(items.size());
    for (const Item &item : items) {
        const M3USeriesRun::Line &line = bucket.lines[item.index];
        // A season starts whenever the season number changes in the sorted items. It records its
        // first index in show.lines and counts its lines.
        if (show.seasons.empty() || show.seasons.back().number != item.season) {
            show.seasons.push_back({ QUuid::createUuid(), item.season, quint32(show.lines.size()), 0 });
        }
        ++show.seasons.back().count;
        show.lines.push_back({ reinterpret_cast<const char *>(line.text), line.titleSize, line.urlSize,
            line.logo, item.episode });
    }
    return show;
}

Season M3USeriesCollector::makeSeason(
    int seasonNumber, QList<M3USeriesEpisodeEntry> entries, qint64 seriesNumber)
{
    // A stable sort by episode number, so equal numbers keep their given order. The season gets a
    // new uppercase id without braces.
    std::stable_sort(entries.begin(), entries.end(),
        [](const M3USeriesEpisodeEntry &a, const M3USeriesEpisodeEntry &b) { return a.episode < b.episode; });
    QList<QString> extensions;
    M3UEpisodeMaker maker(seriesNumber, seasonNumber, entries.size(), extensions);
    for (M3USeriesEpisodeEntry &entry : entries)
        maker.add(entry.episode, std::move(entry.title), std::move(entry.url), std::move(entry.cover));
    return maker.season(newUuidText());
}
