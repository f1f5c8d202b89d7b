#pragma once

#include "shared/model/EPGItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// One parsed programme guide: the programmes of every channel id of the
// document (the "channel" attribute exactly as written), in document order,
// and when the guide was downloaded. Immutable; copies share their data, so
// passing it between threads is cheap and safe.
class XMLTVEPGData
{
public:
    using Programmes = QHash<QString, QList<EPGItem>>;

    XMLTVEPGData() = default;
    // Builds the lower-cased id map from the keys of `programsByChannelId`.
    XMLTVEPGData(Programmes programsByChannelId, QDateTime updatedAt);

    const Programmes &programsByChannelId() const { return m_programsByChannelId; }
    // Lower-cased channel id -> the id as written. When two ids lower-case
    // alike, one of them (the first met) is kept.
    const QHash<QString, QString> &lowercasedChannelIdMap() const { return m_lowercasedChannelIdMap; }
    const QDateTime &updatedAt() const { return m_updatedAt; }

    // The total number of programmes.
    qsizetype programmeCount() const;

private:
    Programmes m_programsByChannelId;
    QHash<QString, QString> m_lowercasedChannelIdMap;
    QDateTime m_updatedAt;
};
