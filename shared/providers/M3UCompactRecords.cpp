/*
 * Rebuilds Channel and Movie records from compact runs only when they are read. The constructor
 * records the first index of each run so that place() can find an entry's run by binary search.
 * texts() walks the entry's packed UTF-8 bytes in their fixed order (name, address, logo, guide
 * id) and rejoins any shared prefixes. channel() and movie() fill the model fields from those
 * texts, and all() builds every record in slices on the parser's thread pool.
 */
#include "shared/providers/M3UCompactRecords.h"

#include "shared/providers/M3UParallel.h"
#include "shared/providers/M3UStreamParser.h"
#include "shared/providers/M3UText.h"

#include <algorithm>
#include <string>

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

// A text kept as a shared prefix (none: -1) and its own bytes. The prefix
// ends in "/", so decoding the joined bytes reads every sequence as decoding
// the text did.
QString joined(const QList<QByteArray> &prefixes, qint32 prefix, const char *text, quint32 size)
{
    if (prefix < 0)
        return QString::fromUtf8(text, qsizetype(size));
    // Each thread has its own buffer, so all()'s slices never share it, and once it has grown it
    // joins texts without allocating again.
    thread_local std::string bytes;
    const QByteArray &head = prefixes.at(prefix);
    bytes.assign(head.constData(), size_t(head.size()));
    bytes.append(text, size);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

const QString &M3UCompactRecords::uncategorizedId()
{
    static const QString text = u"uncategorized"_s;
    return text;
}

const QString &M3UCompactRecords::uncategorizedName()
{
    static const QString text = u"Uncategorized"_s;
    return text;
}

M3UCompactRecords::M3UCompactRecords(std::vector<Run> runs, std::shared_ptr<const void> memory, qsizetype bytes)
    : m_runs(std::move(runs))
    , m_memory(std::move(memory))
    , m_bytes(bytes)
{
    // m_starts holds running totals. Runs of 3, 0 and 5 entries give starts 0, 3, 3 and a size of
    // 8.
    m_starts.reserve(m_runs.size());
    for (const Run &run : m_runs) {
        m_starts.push_back(m_size);
        m_size += run.count;
    }
}

M3UCompactRecords::Place M3UCompactRecords::place(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    // upper_bound finds the first run that starts after the index, and the run before it holds the
    // entry. With starts 0, 3, 3 and index 3, it lands past both 3s, so the entry is the first one
    // of run 2 and the empty run 1 is skipped.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const size_t run = size_t(after - m_starts.begin()) - 1;
    return Place { &m_runs[run], m_runs[run].entries + (index - m_starts[run]) };
}

M3UCompactRecords::Texts M3UCompactRecords::texts(qsizetype index) const
{
    const auto [run, entry] = place(index);
    const char *text = run->text + entry->textOffset;
    Texts texts;
    texts.number = entry->number;
    texts.name = QString::fromUtf8(text, qsizetype(entry->nameSize));
    text += entry->nameSize;
    texts.url = joined(run->prefixes, entry->urlPrefix, text, entry->urlSize);
    text += entry->urlSize;
    // A logo that is exactly a shared prefix keeps size 0 but has a prefix, so either condition
    // means a logo is present.
    if (entry->logoSize > 0 || entry->logoPrefix >= 0)
        texts.logo = joined(run->prefixes, entry->logoPrefix, text, entry->logoSize);
    // The offset advances even with no logo, where the size is 0, so the guide id is read from the
    // right place.
    text += entry->logoSize;
    if (entry->tvgIdSize > 0)
        texts.tvgId = QString::fromUtf8(text, qsizetype(entry->tvgIdSize));
    // The pointer refers into the run's groups and is only dereferenced while this object is
    // alive.
    texts.group = entry->group >= 0 ? &run->groups.at(entry->group) : nullptr;
    if (entry->extension >= 0)
        texts.extension = run->extensions.at(entry->extension);
    return texts;
}

Channel M3UCompactRecords::channel(qsizetype index) const
{
    Texts texts = this->texts(index);
    Channel channel;
    channel.id = M3UText::prefixedNumber(u"m3u_", texts.number);
    channel.num = texts.number;
    channel.name = std::move(texts.name);
    channel.streamType = liveType();
    channel.streamId = texts.number;
    channel.streamIcon = std::move(texts.logo);
    channel.epgChannelId = std::move(texts.tvgId);
    // With a group, its text serves as both the category id and the category name.
    channel.categoryId = texts.group ? *texts.group : uncategorizedId();
    channel.categoryName = texts.group ? *texts.group : uncategorizedName();
    channel.directSource = std::move(texts.url);
    return channel;
}

Movie M3UCompactRecords::movie(qsizetype index) const
{
    Texts texts = this->texts(index);
    Movie movie;
    movie.id = M3UText::prefixedNumber(u"m3u_movie_", texts.number);
    movie.num = texts.number;
    movie.name = std::move(texts.name);
    movie.streamType = movieType();
    movie.streamId = texts.number;
    // The logo is copied here, not moved, because the cover takes it below.
    movie.streamIcon = texts.logo;
    movie.categoryId = texts.group ? *texts.group : uncategorizedId();
    movie.containerExtension = std::move(texts.extension);
    movie.directSource = std::move(texts.url);
    movie.cover = std::move(texts.logo);
    return movie;
}

template<typename T> QList<T> M3UCompactRecords::all(T (M3UCompactRecords::*make)(qsizetype) const) const
{
    // The list is sized up front, so each slice writes only its own range and nothing reallocates
    // while threads write.
    QList<T> list(m_size);
    T *out = list.data(); // (detached once, before the threads write)
    // There is one slice per 2048 entries, capped at 64. 10,000 entries give 10000/2048+1 = 5
    // slices, and an empty list gives 1 slice that does nothing.
    const int slices = int(std::min<qsizetype>(64, m_size / 2048 + 1));
    M3UParallel::forEach(&M3UStreamParser::pool(), slices, [&](int slice) {
        // The bounds are size*slice/slices and size*(slice+1)/slices, so the slices tile the list.
        // With 10,000 entries and 5 slices, slice 0 covers 0 to 1999 and the last one ends at
        // 10,000.
        const qsizetype end = m_size * (slice + 1) / slices;
        for (qsizetype i = m_size * slice / slices; i < end; ++i)
            out[i] = (this->*make)(i);
    });
    return list;
}

QList<Channel> M3UCompactRecords::channels() const
{
    return all(&M3UCompactRecords::channel);
}

QList<Movie> M3UCompactRecords::movies() const
{
    return all(&M3UCompactRecords::movie);
}
