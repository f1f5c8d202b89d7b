#pragma once

#include "shared/model/EPGItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The programmes of one guide, per channel id, held compactly: every
// different text (title, description, time, id) once in a table, and each
// programme as a small fixed record of its timestamps, flags and indexes
// into that table. An entry's id that is its channel id, "-" and some text
// (as the parser makes them) keeps only that text, which many programmes of
// other channels share. The entries of a channel are made again, equal
// field for field to what was added, when they are asked for.
//
// A guide of half a million programmes costs a tenth of its entries' own
// size this way. Filled once, then read: adding is not thread-safe, reading
// a filled table from several threads is.
class XMLTVProgrammeTable
{
public:
    enum Flag : quint16 {
        HasArchiveSet = 1 << 0,
        HasArchiveTrue = 1 << 1,
        NowPlayingSet = 1 << 2,
        NowPlayingTrue = 1 << 3,
        HasDescription = 1 << 4,
        IdAfterChannel = 1 << 5, // id: the channel id, "-", then the text
        EpgIdIsChannel = 1 << 6,
        ChannelIdIsChannel = 1 << 7,
    };
    struct Entry
    {
        double startTimestamp = 0;
        double endTimestamp = 0;
        quint32 id = 0;
        quint32 title = 0;
        quint32 description = 0;
        quint32 start = 0;
        quint32 end = 0;
        quint32 epgId = 0;
        quint32 channelId = 0;
        quint16 flags = 0;
    };

    XMLTVProgrammeTable() = default;
    // A table of entries made elsewhere: their text indexes point into
    // `texts`. Squeezed at once.
    XMLTVProgrammeTable(QList<QString> texts, QHash<QString, QList<Entry>> channels);
    // The same with the texts already one after another: text i from
    // textStarts[i] to textStarts[i + 1] of textData.
    XMLTVProgrammeTable(QString textData, QList<quint32> textStarts, QHash<QString, QList<Entry>> channels);
    // The same with the texts where a text pool wrote them: text i is
    // texts[i], which lies in one of `textBlocks`.
    XMLTVProgrammeTable(
        QList<QString> textBlocks, QList<QStringView> texts, QHash<QString, QList<Entry>> channels);

    // The entry of a channel as an EPGItem; `text(index)` gives the text of
    // an index.
    template<typename TextOf>
    static EPGItem itemOf(const QString &channelId, const Entry &entry, TextOf &&text)
    {
        EPGItem item;
        if (entry.flags & IdAfterChannel) {
            const QString rest = text(entry.id);
            item.id.reserve(channelId.size() + 1 + rest.size());
            item.id.append(channelId).append(u'-').append(rest);
        } else {
            item.id = text(entry.id);
        }
        item.title = text(entry.title);
        item.start = text(entry.start);
        item.end = text(entry.end);
        if (entry.flags & HasDescription)
            item.description = text(entry.description);
        item.epgId = entry.flags & EpgIdIsChannel ? channelId : text(entry.epgId);
        item.channelId = entry.flags & ChannelIdIsChannel ? channelId : text(entry.channelId);
        item.startTimestamp = entry.startTimestamp;
        item.endTimestamp = entry.endTimestamp;
        if (entry.flags & HasArchiveSet)
            item.hasArchive = (entry.flags & HasArchiveTrue) != 0;
        if (entry.flags & NowPlayingSet)
            item.nowPlaying = (entry.flags & NowPlayingTrue) != 0;
        return item;
    }

    // Adds the programmes of a channel, in their order, in place of any the
    // channel had. An empty list still lists the channel.
    void insert(const QString &channelId, const QList<EPGItem> &programmes);
    // Done adding: moves the texts into one buffer and frees what only
    // adding needs. Nothing is added after.
    void squeeze();

    bool contains(const QString &channelId) const { return m_channels.contains(channelId); }
    // The channel's programmes as added; none for an unknown channel.
    QList<EPGItem> programmes(const QString &channelId) const;
    // How many programmes the channel has (0 for an unknown one).
    qsizetype programmeCount(const QString &channelId) const;
    QStringList channelIds() const { return m_channels.keys(); }
    qsizetype channelCount() const { return m_channels.size(); }
    qsizetype programmeCount() const { return m_programmeCount; }

private:
    // Whether the texts are laid out for reading (nothing is added then).
    bool squeezed() const { return !m_textStart.isEmpty() || !m_textViews.isEmpty(); }
    quint32 textIndex(const QString &text);
    quint32 textIndex(QStringView text);
    // The text of an index, made once per `made` (texts repeat within a
    // channel's entries).
    QString text(quint32 index, QHash<quint32, QString> &made) const;

    // While adding: every text as given, and where each one is.
    QList<QString> m_texts;
    QHash<QString, quint32> m_textIndex;
    // Once squeezed: all texts one after another in one buffer (the texts
    // as given may lie scattered among the freed parts of a parse, holding
    // their pages), text i from m_textStart[i] to m_textStart[i + 1].
    QString m_textData;
    QList<quint32> m_textStart;
    // Or: the texts in the blocks a text pool wrote them in.
    QList<QString> m_textBlocks;
    QList<QStringView> m_textViews;
    QHash<QString, QList<Entry>> m_channels;
    qsizetype m_programmeCount = 0;
};
