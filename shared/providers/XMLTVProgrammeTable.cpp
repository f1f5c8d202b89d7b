#include "shared/providers/XMLTVProgrammeTable.h"

#include <limits>

void XMLTVProgrammeTable::insert(const QString &channelId, const QList<EPGItem> &programmes)
{
    QList<Entry> entries;
    entries.reserve(programmes.size());
    for (const EPGItem &item : programmes) {
        Entry entry;
        entry.startTimestamp = item.startTimestamp;
        entry.endTimestamp = item.endTimestamp;
        if (item.hasArchive)
            entry.flags |= HasArchiveSet | (*item.hasArchive ? HasArchiveTrue : 0);
        if (item.nowPlaying)
            entry.flags |= NowPlayingSet | (*item.nowPlaying ? NowPlayingTrue : 0);
        if (item.description) {
            entry.flags |= HasDescription;
            entry.description = textIndex(*item.description);
        }
        const qsizetype prefix = channelId.size();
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
    if (const auto old = m_channels.constFind(channelId); old != m_channels.cend())
        m_programmeCount -= old->size();
    m_programmeCount += entries.size();
    m_channels.insert(channelId, std::move(entries));
}

void XMLTVProgrammeTable::squeeze()
{
    m_textIndex = {};
    m_texts.squeeze();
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
    for (const Entry &entry : *found)
        items.append(entryItem(channel, entry));
    return items;
}

qsizetype XMLTVProgrammeTable::programmeCount(const QString &channelId) const
{
    const auto found = m_channels.constFind(channelId);
    return found == m_channels.cend() ? 0 : found->size();
}

quint32 XMLTVProgrammeTable::textIndex(const QString &text)
{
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

EPGItem XMLTVProgrammeTable::entryItem(const QString &channelId, const Entry &entry) const
{
    EPGItem item;
    if (entry.flags & IdAfterChannel) {
        const QString &rest = m_texts.at(entry.id);
        item.id.reserve(channelId.size() + 1 + rest.size());
        item.id.append(channelId).append(u'-').append(rest);
    } else {
        item.id = m_texts.at(entry.id);
    }
    item.title = m_texts.at(entry.title);
    item.start = m_texts.at(entry.start);
    item.end = m_texts.at(entry.end);
    if (entry.flags & HasDescription)
        item.description = m_texts.at(entry.description);
    item.epgId = entry.flags & EpgIdIsChannel ? channelId : m_texts.at(entry.epgId);
    item.channelId = entry.flags & ChannelIdIsChannel ? channelId : m_texts.at(entry.channelId);
    item.startTimestamp = entry.startTimestamp;
    item.endTimestamp = entry.endTimestamp;
    if (entry.flags & HasArchiveSet)
        item.hasArchive = (entry.flags & HasArchiveTrue) != 0;
    if (entry.flags & NowPlayingSet)
        item.nowPlaying = (entry.flags & NowPlayingTrue) != 0;
    return item;
}
