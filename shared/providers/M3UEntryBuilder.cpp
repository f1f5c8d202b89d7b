#include "shared/providers/M3UEntryBuilder.h"

#include "shared/providers/M3UExtinf.h"
#include "shared/providers/M3UText.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const QString &liveType()
{
    static const QString text = u"live"_s;
    return text;
}

const QString &movieType()
{
    static const QString text = u"movie"_s;
    return text;
}

const QString &uncategorizedId()
{
    static const QString text = u"uncategorized"_s;
    return text;
}

const QString &uncategorizedName()
{
    static const QString text = u"Uncategorized"_s;
    return text;
}

std::optional<QString> decodedIfPresent(QByteArrayView value)
{
    if (value.isEmpty())
        return std::nullopt;
    return M3UText::decode(value);
}

int kindIndex(M3UContentType kind)
{
    switch (kind) {
    case M3UContentType::channel:
        return 0;
    case M3UContentType::movie:
        return 1;
    case M3UContentType::series:
        return 2;
    }
    return 0;
}

Category::CategoryType categoryType(M3UContentType kind)
{
    switch (kind) {
    case M3UContentType::channel:
        return Category::CategoryType::channel;
    case M3UContentType::movie:
        return Category::CategoryType::movie;
    case M3UContentType::series:
        return Category::CategoryType::series;
    }
    return Category::CategoryType::channel;
}

} // namespace

namespace {
thread_local std::optional<M3UEntryBuilder::Scratch> spareScratch;
}

M3UEntryBuilder::M3UEntryBuilder(std::pmr::memory_resource *memory)
    : m_memory(memory)
{
    if (spareScratch) {
        m_scratch = std::move(*spareScratch);
        spareScratch.reset();
    }
}

M3UEntryBuilder::~M3UEntryBuilder()
{
    m_scratch.channels.clear();
    m_scratch.movies.clear();
    m_scratch.series.clear();
    spareScratch = std::move(m_scratch);
}

M3UEntryBuilder::Group &M3UEntryBuilder::group(QByteArrayView bytes)
{
    // Look up without copying the bytes; copy them only for a new group.
    const QByteArray probe = QByteArray::fromRawData(bytes.data(), bytes.size());
    auto it = m_groups.find(probe);
    if (it != m_groups.end())
        return it.value();
    Group group;
    group.text = M3UText::decode(bytes);
    group.hint = M3UClassifier::groupHint(group.text);
    group.categorises = group.text != uncategorizedId();
    return m_groups.insert(QByteArray(bytes.data(), bytes.size()), group).value();
}

void M3UEntryBuilder::add(qint64 number, QByteArrayView extinf, QByteArrayView address)
{
    const M3UExtinf::Fields fields = M3UExtinf::scan(extinf);

    QString name;
    if (!fields.title.isEmpty())
        name = M3UText::decode(fields.title);
    else if (!fields.tvgName.isEmpty())
        name = M3UText::decode(fields.tvgName);
    else
        name = u"Stream "_s + M3UText::decimal(number);

    Group *entryGroup = fields.groupTitle.isEmpty() ? nullptr : &group(fields.groupTitle);
    QString url = M3UText::decode(address);
    const M3UContentType kind = M3UClassifier::detectContentType(
        entryGroup ? entryGroup->hint : M3UClassifier::GroupHint::none, name, url);

    const QString &groupId = entryGroup ? entryGroup->text : uncategorizedId();
    const QString &groupName = entryGroup ? entryGroup->text : uncategorizedName();
    if (entryGroup && entryGroup->categorises && !entryGroup->noted[kindIndex(kind)]) {
        entryGroup->noted[kindIndex(kind)] = true;
        m_categories.append({ categoryType(kind), entryGroup->text });
    }
    std::optional<QString> logo = decodedIfPresent(fields.tvgLogo);

    switch (kind) {
    case M3UContentType::channel:
        m_scratch.channels.push_back(M3UChannelDraft { number, M3UText::prefixedNumber(u"m3u_", number),
            std::move(name), std::move(url), entryGroup ? entryGroup->text : QString(), std::move(logo),
            decodedIfPresent(fields.tvgId) });
        break;
    case M3UContentType::movie: {
        std::optional<QString> extension = M3UClassifier::fileExtension(url);
        m_scratch.movies.push_back(M3UMovieDraft { number, M3UText::prefixedNumber(u"m3u_movie_", number),
            std::move(name), std::move(url), entryGroup ? entryGroup->text : QString(), std::move(logo),
            std::move(extension) });
        break;
    }
    case M3UContentType::series: {
        std::optional<M3USeriesEpisode> split = M3UClassifier::parseSeriesEpisode(name);
        m_scratch.series.push_back(M3USeriesLine {
            std::move(name), std::move(url), groupId, groupName, std::move(logo), std::move(split) });
        break;
    }
    }
}

void M3UEntryBuilder::makeChannel(Channel &channel, M3UChannelDraft &&draft)
{
    const bool grouped = !draft.group.isEmpty();
    channel.id = std::move(draft.id);
    channel.num = draft.number;
    channel.name = std::move(draft.name);
    channel.streamType = liveType();
    channel.streamId = draft.number;
    channel.streamIcon = std::move(draft.logo);
    channel.epgChannelId = std::move(draft.tvgId);
    channel.categoryId = grouped ? draft.group : uncategorizedId();
    channel.categoryName = grouped ? std::move(draft.group) : uncategorizedName();
    channel.directSource = std::move(draft.url);
}

void M3UEntryBuilder::makeMovie(Movie &movie, M3UMovieDraft &&draft)
{
    movie.id = std::move(draft.id);
    movie.num = draft.number;
    movie.name = std::move(draft.name);
    movie.streamType = movieType();
    movie.streamId = draft.number;
    movie.streamIcon = draft.logo;
    movie.categoryId = draft.group.isEmpty() ? uncategorizedId() : std::move(draft.group);
    movie.containerExtension = std::move(draft.extension);
    movie.directSource = std::move(draft.url);
    movie.cover = std::move(draft.logo);
}

M3UBatchResult M3UEntryBuilder::take()
{
    M3UBatchResult result(m_memory);
    result.channels.reserve(m_scratch.channels.size());
    std::move(m_scratch.channels.begin(), m_scratch.channels.end(), std::back_inserter(result.channels));
    m_scratch.channels.clear();
    result.movies.reserve(m_scratch.movies.size());
    std::move(m_scratch.movies.begin(), m_scratch.movies.end(), std::back_inserter(result.movies));
    m_scratch.movies.clear();
    result.series.reserve(m_scratch.series.size());
    std::move(m_scratch.series.begin(), m_scratch.series.end(), std::back_inserter(result.series));
    m_scratch.series.clear();
    result.categories = std::exchange(m_categories, {});
    return result;
}
