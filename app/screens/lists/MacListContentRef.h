#pragma once

#include <QString>

// Names the one film, series or live channel that an add-to-list sheet works
// on. The store reads only the kind and its payload; the texts are for the
// sheet's header.
struct MacListContentRef
{
    enum class Kind { movie, series, channel };

    Kind kind = Kind::movie;
    // The payload: a film's or series' stream id, or a channel's id.
    qint64 streamId = 0;
    QString channelId;

    QString title;
    QString subtitle;
    QString icon;

    static MacListContentRef movie(qint64 streamId, QString title = {});
    static MacListContentRef series(qint64 streamId, QString title = {});
    static MacListContentRef channel(QString channelId, QString title = {});

    // Kind and payload compare; the payload of the other kinds is ignored.
    bool sameItem(const MacListContentRef &other) const;
    bool operator==(const MacListContentRef &other) const;
};
