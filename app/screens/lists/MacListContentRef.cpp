/*
 * The factories fill in the kind, its payload, a fixed kind label as the subtitle, and an icon
 * name. Identity compares only the kind and payload, while == also requires equal texts.
 */
#include "MacListContentRef.h"

using namespace Qt::StringLiterals;

MacListContentRef MacListContentRef::movie(qint64 streamId, QString title)
{
    return { Kind::movie, streamId, {}, std::move(title), u"Film"_s, u"film"_s };
}

MacListContentRef MacListContentRef::series(qint64 streamId, QString title)
{
    return { Kind::series, streamId, {}, std::move(title), u"Dizi"_s, u"tv"_s };
}

MacListContentRef MacListContentRef::channel(QString channelId, QString title)
{
    // Channels carry stream id 0; only channelId tells them apart.
    return { Kind::channel, 0, std::move(channelId), std::move(title), u"Canlı TV"_s,
        u"dot.radiowaves.left.and.right"_s };
}

bool MacListContentRef::sameItem(const MacListContentRef &other) const
{
    if (kind != other.kind)
        return false;
    return kind == Kind::channel ? channelId == other.channelId : streamId == other.streamId;
}

bool MacListContentRef::operator==(const MacListContentRef &other) const
{
    // Two refs to the same item with different titles are sameItem but not equal.
    return sameItem(other) && title == other.title && subtitle == other.subtitle && icon == other.icon;
}
