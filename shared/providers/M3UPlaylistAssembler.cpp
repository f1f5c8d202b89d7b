/*
 * Gathers a playlist's parsed runs and turns them into one M3UPlaylistData. add() takes runs in
 * playlist order, noting each group text in a per-kind category map and keeping non-empty channel
 * and film runs. Series lines go to a series collector. finish() wraps the kept runs in shared
 * compact records, then builds the series and the three category lists at the same time.
 * Afterwards it resets the state, so the same assembler can collect again. assemble() does the
 * same work for runs that are all at hand.
 */
#include "shared/providers/M3UPlaylistAssembler.h"

#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3USeriesCollector.h"
#include "shared/providers/M3UText.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {

// Groups of one kind: canonical form -> the text first met.
struct CategoryMap
{
    QHash<QString, QString> texts;
    QList<QString> keys;
    QSet<QString> met; // as written: every run notes its groups again

    void note(const QString &text)
    {
        // The exact-text set skips normalizing a text already seen. Texts that differ only in
        // Unicode composition share one NFC key, and the spelling met first is the one kept.
        if (met.contains(text))
            return;
        met.insert(text);
        QString key = text.normalized(QString::NormalizationForm_C);
        if (texts.contains(key))
            return;
        texts.insert(key, text);
        keys.append(std::move(key));
    }

    QList<Category> categories(Category::CategoryType type)
    {
        // Keys are sorted by code point order, not by locale. Each call gives every category a new
        // uppercase id without braces, and its id and name are the first-met text, not the
        // normalized key.
        std::sort(keys.begin(), keys.end(),
            [](const QString &a, const QString &b) { return M3UText::compareCodePoints(a, b) < 0; });
        QList<Category> list;
        list.reserve(keys.size());
        for (const QString &key : keys) {
            Category category;
            category.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            category.categoryId = texts.value(key);
            category.categoryName = category.categoryId;
            category.categoryType = type;
            list.append(std::move(category));
        }
        return list;
    }
};

} // namespace

struct M3UPlaylistAssembler::State
{
    // Indexed by the integer value of the category type, the same numbering finish() uses for its
    // tasks 0 to 2.
    CategoryMap maps[3];
    std::vector<M3UCompactRecords::Run> channelRuns;
    std::vector<M3UCompactRecords::Run> movieRuns;
    qsizetype channelBytes = 0;
    qsizetype movieBytes = 0;
    M3USeriesCollector collector;
};

M3UPlaylistAssembler::M3UPlaylistAssembler()
    : m_state(std::make_unique<State>())
{ }

M3UPlaylistAssembler::~M3UPlaylistAssembler() = default;

void M3UPlaylistAssembler::add(M3UBatchResult batch)
{
    State &state = *m_state;
    for (const auto &[type, text] : std::as_const(batch.categories))
        state.maps[int(type)].note(text);
    // Runs with no records are dropped, and the byte totals count only the runs that are kept.
    if (batch.channels.count > 0) {
        state.channelRuns.push_back(std::move(batch.channels));
        state.channelBytes += batch.channelBytes;
    }
    if (batch.movies.count > 0) {
        state.movieRuns.push_back(std::move(batch.movies));
        state.movieBytes += batch.movieBytes;
    }
    state.collector.add(std::move(batch.series));
}

M3UPlaylistData M3UPlaylistAssembler::finish(
    qint64 nextNumber, std::optional<QString> epgURL, std::shared_ptr<const void> memory, QThreadPool *pool)
{
    State &state = *m_state;
    M3UPlaylistData data;
    // With no runs the list stays default-constructed and empty, so M3UPlaylistData::isEmpty sees
    // it as empty.
    if (!state.channelRuns.empty()) {
        data.channels = M3URecordList<Channel>(std::make_shared<const M3UCompactRecords>(
            std::move(state.channelRuns), memory, state.channelBytes));
    }
    if (!state.movieRuns.empty()) {
        data.movies = M3URecordList<Movie>(
            std::make_shared<const M3UCompactRecords>(std::move(state.movieRuns), memory, state.movieBytes));
    }
    // The series and the three category lists are independent: made side
    // by side (the series on several threads of their own).
    QList<Category> *categoryLists[3] = {};
    categoryLists[int(Category::CategoryType::channel)] = &data.channelCategories;
    categoryLists[int(Category::CategoryType::movie)] = &data.movieCategories;
    categoryLists[int(Category::CategoryType::series)] = &data.seriesCategories;
    // Tasks 0 to 2 each fill the category list of their type index, and task 3 builds the series.
    // Each task writes a different member of `data`, so they need no locking.
    M3UParallel::forEach(pool, 4, [&](int task) {
        if (task == 3) {
            std::shared_ptr<const M3USeriesRecords> series
                = state.collector.buildRecords(nextNumber, memory, pool);
            // A playlist with no series leaves `data.series` empty rather than holding an empty
            // compact list.
            if (series->size() > 0)
                data.series = M3URecordList<Series>(std::move(series));
            return;
        }
        *categoryLists[task] = state.maps[task].categories(Category::CategoryType(task));
    });
    data.epgURL = std::move(epgURL);
    // A fresh state lets the assembler be used again after finish().
    m_state = std::make_unique<State>();
    return data;
}

M3UPlaylistData M3UPlaylistAssembler::assemble(std::vector<M3UBatchResult> batches, qint64 nextNumber,
    std::optional<QString> epgURL, std::shared_ptr<const void> memory, QThreadPool *pool)
{
    M3UPlaylistAssembler assembler;
    for (M3UBatchResult &batch : batches)
        assembler.add(std::move(batch));
    batches.clear();
    return assembler.finish(nextNumber, std::move(epgURL), std::move(memory), pool);
}
