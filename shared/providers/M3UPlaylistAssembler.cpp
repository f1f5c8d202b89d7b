#include "shared/providers/M3UPlaylistAssembler.h"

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

M3UPlaylistData M3UPlaylistAssembler::assemble(std::vector<M3UBatchResult> batches, qint64 nextNumber,
    std::optional<QString> epgURL, std::shared_ptr<const void> memory, QThreadPool *pool)
{
    M3UPlaylistData data;
    CategoryMap maps[3];
    std::vector<M3UCompactRecords::Run> channelRuns;
    std::vector<M3UCompactRecords::Run> movieRuns;
    qsizetype channelBytes = 0;
    qsizetype movieBytes = 0;
    M3USeriesCollector collector;
    for (M3UBatchResult &batch : batches) {
        for (const auto &[type, text] : std::as_const(batch.categories))
            maps[int(type)].note(text);
        if (batch.channels.count > 0) {
            channelRuns.push_back(std::move(batch.channels));
            channelBytes += batch.channelBytes;
        }
        if (batch.movies.count > 0) {
            movieRuns.push_back(std::move(batch.movies));
            movieBytes += batch.movieBytes;
        }
        collector.add(std::move(batch.series));
    }
    batches.clear();

    if (!channelRuns.empty()) {
        data.channels = M3URecordList<Channel>(
            std::make_shared<const M3UCompactRecords>(std::move(channelRuns), memory, channelBytes));
    }
    if (!movieRuns.empty()) {
        data.movies = M3URecordList<Movie>(
            std::make_shared<const M3UCompactRecords>(std::move(movieRuns), memory, movieBytes));
    }
    data.series = collector.buildSeries(nextNumber, pool);
    data.channelCategories
        = maps[int(Category::CategoryType::channel)].categories(Category::CategoryType::channel);
    data.movieCategories = maps[int(Category::CategoryType::movie)].categories(Category::CategoryType::movie);
    data.seriesCategories
        = maps[int(Category::CategoryType::series)].categories(Category::CategoryType::series);
    data.epgURL = std::move(epgURL);
    return data;
}
