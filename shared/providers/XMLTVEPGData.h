#pragma once

#include "shared/model/EPGItem.h"
#include "shared/providers/XMLTVProgrammeTable.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One parsed programme guide: the programmes of every channel id of the
// document (the "channel" attribute exactly as written), in document order,
// and when the guide was downloaded. The programmes are held compactly
// (XMLTVProgrammeTable) and made into entries per channel when asked for.
// Immutable; copies share their data, so passing it between threads is cheap
// and safe.
class XMLTVEPGData
{
public:
    using Programmes = QHash<QString, QList<EPGItem>>;

    XMLTVEPGData();
    // Builds the lower-cased id map from the channel ids. The lists are
    // packed and released channel by channel.
    XMLTVEPGData(Programmes programsByChannelId, QDateTime updatedAt);
    XMLTVEPGData(XMLTVProgrammeTable programmes, QDateTime updatedAt);

    // The programmes of one channel id (exactly as written); none for an id
    // the guide does not have.
    QList<EPGItem> programmes(const QString &channelId) const { return m_programmes->programmes(channelId); }
    // How many programmes that channel id has.
    qsizetype programmeCount(const QString &channelId) const { return m_programmes->programmeCount(channelId); }
    QStringList channelIds() const { return m_programmes->channelIds(); }
    qsizetype channelCount() const { return m_programmes->channelCount(); }
    // Every channel's programmes at once, made afresh: as large as the
    // guide's entries themselves, for small guides.
    Programmes programsByChannelId() const;

    // Lower-cased channel id -> the id as written. When two ids lower-case
    // alike, one of them (the first met) is kept.
    const QHash<QString, QString> &lowercasedChannelIdMap() const { return m_lowercasedChannelIdMap; }
    const QDateTime &updatedAt() const { return m_updatedAt; }

    // The total number of programmes.
    qsizetype programmeCount() const { return m_programmes->programmeCount(); }

private:
    void mapLowercasedIds();

    std::shared_ptr<const XMLTVProgrammeTable> m_programmes;
    QHash<QString, QString> m_lowercasedChannelIdMap;
    QDateTime m_updatedAt;
};
