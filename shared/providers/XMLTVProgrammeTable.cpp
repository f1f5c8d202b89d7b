/*
 * Builds and reads the compact per-channel programme table. insert() turns each EPGItem into an
 * Entry whose texts become indexes into a deduplicated list kept by textIndex(). squeeze() then
 * packs those texts into one buffer with offsets. programmes() rebuilds EPGItems through itemOf(),
 * resolving each index with text(). The three other constructors take entries built elsewhere,
 * with their texts as a list, as one buffer with offsets, or as views into pooled blocks.
 * squeezed() decides where text() looks, and m_programmeCount is kept equal to the sum of all
 * channels' entry counts.
 */
#include "shared/providers/XMLTVProgrammeTable.h"

#include <limits>

// The texts are packed at once by squeeze(); with an empty list squeeze() returns early, so the
// table stays unsqueezed and insert() may still add.
XMLTVProgrammeTable::XMLTVProgrammeTable(QList<QString> texts, QHash<QString, QList<Entry>> channels)
    : m_texts(std::move(texts))
    , m_channels(std::move(channels))
{
    for (const QList<Entry> &entries : std::as_const(m_channels))
        m_programmeCount += entries.size();
    squeeze();
}

XMLTVProgrammeTable::XMLTVProgrammeTable(
    QString textData, QList<quint32> textStarts, QHash<QString, QList<Entry>> channels)
    : m_channels(std::move(channels))
{
    // Text i needs offsets i and i + 1, so a list of one offset or none holds no text; leaving
    // m_textStart empty keeps squeezed() false.
    if (textStarts.size() > 1) { // (no texts: the table stays open for adding)
        m_textData = std::move(textData);
        m_textStart = std::move(textStarts);
    }
    for (const QList<Entry> &entries : std::as_const(m_channels))
        m_programmeCount += entries.size();
}

XMLTVProgrammeTable::XMLTVProgrammeTable(
    QList<QString> textBlocks, QList<QStringView> texts, QHash<QString, QList<Entry>> channels)
    : m_channels(std::move(channels))
{
    // An empty view list leaves m_textViews empty, so squeezed() stays false unless another layout
    // is set.
    if (!texts.isEmpty()) { // (no texts: the table stays open for adding)
        m_textBlocks = std::move(textBlocks);
        m_textViews = std::move(texts);
    }
    for (const QList<Entry> &entries : std::as_const(m_channels))
        m_programmeCount += entries.size();
}

void XMLTVProgrammeTable::insert(const QString &channelId, const QList<EPGItem> &programmes)
{
    Q_ASSERT(!squeezed()); // nothing is added once squeezed
    QList<Entry> entries;
    entries.reserve(programmes.size());
    for (const EPGItem &item : programmes) {
        Entry entry;
        entry.startTimestamp = item.startTimestamp;
        entry.endTimestamp = item.endTimestamp;
        // Two bits per optional field, one for presence and one for value, so absent, false and
        // true all come back unchanged from itemOf().
        if (item.hasArchive)
            entry.flags |= HasArchiveSet | (*item.hasArchive ? HasArchiveTrue : 0);
        if (item.nowPlaying)
            entry.flags |= NowPlayingSet | (*item.nowPlaying ? NowPlayingTrue : 0);
        if (item.description) {
            entry.flags |= HasDescription;
            entry.description = textIndex(*item.description);
        }
        const qsizetype prefix = channelId.size();
        // For channel "bbc", id "bbc-42" stores only "42" with IdAfterChannel, and itemOf()
        // rebuilds "bbc-42". "bbc" fails the length test and "bbcx-1" fails the '-' test, so both
        // are stored whole.
        if (item.id.size() > prefix && item.id.startsWith(channelId) && item.id.at(prefix) == u'-') {
            entry.flags |= IdAfterChannel;
            entry.id = textIndex(QStringView(item.id).sliced(prefix + 1));
        } else {
            entry.id = textIndex(item.id);
        }
        if (item.epgId == channelId)
            entry.flags |= EpgIdIsChannel;
        else
            entry.epgId = textIndex(item.epgId);
        if (item.channelId == channelId)
            entry.flags |= ChannelIdIsChannel;
        else
            entry.channelId = textIndex(item.channelId);
        entry.title = textIndex(item.title);
        entry.start = textIndex(item.start);
        entry.end = textIndex(item.end);
        entries.append(entry);
    }
    // Replacing a channel first takes away its old count, so m_programmeCount stays the sum over
    // all channels.
    if (const auto old = m_channels.constFind(channelId); old != m_channels.cend())
        m_programmeCount -= old->size();
    m_programmeCount += entries.size();
    m_channels.insert(channelId, std::move(entries));
}

void XMLTVProgrammeTable::squeeze()
{
    if (m_texts.isEmpty() || squeezed())
        return;
    qsizetype total = 0;
    for (const QString &text : std::as_const(m_texts))
        total += text.size();
    // Offsets are quint32, so the packed length must fit in one.
    Q_ASSERT(total < std::numeric_limits<quint32>::max());
    QString data;
    data.reserve(total);
    QList<quint32> starts;
    starts.reserve(m_texts.size() + 1);
    // Texts "ab" and "c" give data "abc" and starts [0, 2, 3]; the final offset marks where the
    // last text ends.
    for (const QString &text : std::as_const(m_texts)) {
        starts.append(quint32(data.size()));
        data.append(text);
    }
    starts.append(quint32(data.size()));
    m_textData = std::move(data);
    m_textStart = std::move(starts);
    // The adding structures are dropped; m_textStart now holds at least two offsets, so squeezed()
    // is true from here on.
    m_texts = {};
    m_textIndex = {};
}

QList<EPGItem> XMLTVProgrammeTable::programmes(const QString &channelId) const
{
    const auto found = m_channels.constFind(channelId);
    if (found == m_channels.cend())
        return {};
    // The key as stored: the entries then share its text.
    const QString &channel = found.key();
    QList<EPGItem> items;
    items.reserve(found->size());
    // One cache per call, so each index that repeats in this channel becomes a single QString
    // shared by all the items that use it.
    QHash<quint32, QString> made;
    // Most entries bring a new title, description and end time.
    made.reserve(found->size() * 3);
    for (const Entry &entry : *found)
        items.append(itemOf(channel, entry, [&](quint32 index) { return text(index, made); }));
    return items;
}

qsizetype XMLTVProgrammeTable::programmeCount(const QString &channelId) const
{
    const auto found = m_channels.constFind(channelId);
    return found == m_channels.cend() ? 0 : found->size();
}

quint32 XMLTVProgrammeTable::textIndex(const QString &text)
{
    // The same text always gets the same index, which is its position in m_texts.
    const auto found = m_textIndex.constFind(text);
    if (found != m_textIndex.cend())
        return found.value();
    Q_ASSERT(m_texts.size() < std::numeric_limits<quint32>::max());
    const auto index = quint32(m_texts.size());
    m_texts.append(text);
    m_textIndex.insert(text, index);
    return index;
}

quint32 XMLTVProgrammeTable::textIndex(QStringView text)
{
    // Looked up without a copy of the text: most are met before.
    const QString borrowed = QString::fromRawData(text.data(), text.size());
    const auto found = m_textIndex.constFind(borrowed);
    if (found != m_textIndex.cend())
        return found.value();
    return textIndex(text.toString());
}

QString XMLTVProgrammeTable::text(quint32 index, QHash<quint32, QString> &made) const
{
    // Before squeezing, the index points straight into m_texts and no cache is needed.
    if (!squeezed())
        return m_texts.at(index);
    const auto found = made.constFind(index);
    if (found != made.cend())
        return found.value();
    QString text;
    // Pooled views take precedence over the packed buffer when both could apply.
    if (!m_textViews.isEmpty()) {
        text = m_textViews.at(index).toString();
    } else {
        const quint32 start = m_textStart.at(index);
        // Length is the next offset minus this one: with starts [0, 2, 3], index 1 gives one
        // character from offset 2.
        text = QString(m_textData.constData() + start, qsizetype(m_textStart.at(index + 1) - start));
    }
    made.insert(index, text);
    return text;
}
