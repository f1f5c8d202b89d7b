#include "shared/providers/M3UPlaylistAssembler.h"

#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3USeriesCollector.h"
#include "shared/providers/M3UText.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Groups of one kind: canonical form -> the text first met.
struct CategoryMap
{
    QHash<QString, QString> texts;
    QList<QString> keys;

    void note(const QString &text)
    {
        QString key = text.normalized(QString::NormalizationForm_C);
        if (texts.contains(key))
            return;
        texts.insert(key, text);
        keys.append(std::move(key));
    }

    QList<Category> categories(Category::CategoryType type)
    {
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

// The storage of a list whose elements are made in place, by several
// threads at once, before it becomes a QList: the records of a large
// playlist are written once, where they stay.
template<typename T> class PlacedList
{
public:
    explicit PlacedList(qsizetype size)
        : m_size(size)
    {
        if (size == 0)
            return;
        auto [header, data] = QTypedArrayData<T>::allocate(size);
        Q_CHECK_PTR(data);
        m_header = header;
        m_data = data;
        adviseHugePages(data, size_t(size) * sizeof(T));
    }
    PlacedList(const PlacedList &) = delete;
    PlacedList &operator=(const PlacedList &) = delete;

    T *at(qsizetype index) { return m_data + index; }

    // Every element must have been made.
    QList<T> take()
    {
        if (m_size == 0)
            return {};
        QList<T> list(QArrayDataPointer<T>(m_header, m_data, m_size));
        m_header = nullptr;
        m_data = nullptr;
        return list;
    }

private:
    static void adviseHugePages(void *data, size_t bytes)
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Fewer page faults while hundreds of megabytes are filled.
        constexpr uintptr_t huge = 2 * 1024 * 1024;
        const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + huge - 1) & ~(huge - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(huge - 1);
        if (end > begin)
            madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
        Q_UNUSED(data);
        Q_UNUSED(bytes);
#endif
    }

    qsizetype m_size = 0;
    QTypedArrayData<T> *m_header = nullptr;
    T *m_data = nullptr;
};

} // namespace

M3UPlaylistData M3UPlaylistAssembler::assemble(
    std::vector<M3UBatchResult> batches, qint64 nextNumber, std::optional<QString> epgURL, QThreadPool *pool)
{
    // Where each run's records go.
    std::vector<qsizetype> channelStart(batches.size());
    std::vector<qsizetype> movieStart(batches.size());
    qsizetype channelCount = 0;
    qsizetype movieCount = 0;
    for (size_t b = 0; b < batches.size(); ++b) {
        channelStart[b] = channelCount;
        movieStart[b] = movieCount;
        channelCount += qsizetype(batches[b].channels.size());
        movieCount += qsizetype(batches[b].movies.size());
    }
    PlacedList<Channel> channels(channelCount);
    PlacedList<Movie> movies(movieCount);

    M3UPlaylistData data;
    CategoryMap maps[3];
    for (M3UBatchResult &batch : batches) {
        for (const auto &[type, text] : std::as_const(batch.categories))
            maps[int(type)].note(text);
    }

    // Task 0 gathers the series (in playlist order), the others make the
    // channels and films of one run each.
    const int runs = int(batches.size());
    M3UParallel::forEach(pool, runs + 1, [&](int task) {
        if (task == 0) {
            M3USeriesCollector collector;
            for (M3UBatchResult &batch : batches) {
                for (M3USeriesLine &line : batch.series)
                    collector.add(line.title, line.url, line.groupId, line.groupName, line.logo, line.split);
                batch.series.clear();
            }
            data.series = collector.buildSeries(nextNumber, pool);
            return;
        }
        const size_t b = size_t(task - 1);
        M3UBatchResult &batch = batches[b];
        Channel *channel = channels.at(channelStart[b]);
        for (M3UChannelDraft &draft : batch.channels) {
            new (channel) Channel();
            M3UEntryBuilder::makeChannel(*channel, std::move(draft));
            ++channel;
        }
        batch.channels.clear();
        Movie *movie = movies.at(movieStart[b]);
        for (M3UMovieDraft &draft : batch.movies) {
            new (movie) Movie();
            M3UEntryBuilder::makeMovie(*movie, std::move(draft));
            ++movie;
        }
        batch.movies.clear();
    });
    batches.clear();

    data.channels = channels.take();
    data.movies = movies.take();
    data.channelCategories
        = maps[int(Category::CategoryType::channel)].categories(Category::CategoryType::channel);
    data.movieCategories = maps[int(Category::CategoryType::movie)].categories(Category::CategoryType::movie);
    data.seriesCategories
        = maps[int(Category::CategoryType::series)].categories(Category::CategoryType::series);
    data.epgURL = std::move(epgURL);
    return data;
}
