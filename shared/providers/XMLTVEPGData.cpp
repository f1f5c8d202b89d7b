/*
 * Builds the immutable guide either from a hash of per-channel lists or from a ready table. The
 * table is trimmed to size and held through a shared const pointer that every reader goes through.
 * The lower-cased id map is then filled from the table's channel ids.
 */
#include "shared/providers/XMLTVEPGData.h"

XMLTVEPGData::XMLTVEPGData()
    : m_programmes(std::make_shared<const XMLTVProgrammeTable>())
{ }

XMLTVEPGData::XMLTVEPGData(Programmes programsByChannelId, QDateTime updatedAt)
    : m_updatedAt(std::move(updatedAt))
{
    auto table = std::make_shared<XMLTVProgrammeTable>();
    for (auto it = programsByChannelId.begin(); it != programsByChannelId.end(); ++it) {
        table->insert(it.key(), it.value());
        it.value() = {}; // the entries go as soon as they are packed
    }
    // Spare capacity is dropped because the table is never changed once it is stored as const.
    table->squeeze();
    m_programmes = std::move(table);
    // Must run after m_programmes is set, because channelIds() reads through it.
    mapLowercasedIds();
}

XMLTVEPGData::XMLTVEPGData(XMLTVProgrammeTable programmes, QDateTime updatedAt)
    : m_updatedAt(std::move(updatedAt))
{
    programmes.squeeze();
    m_programmes = std::make_shared<const XMLTVProgrammeTable>(std::move(programmes));
    mapLowercasedIds();
}

XMLTVEPGData::Programmes XMLTVEPGData::programsByChannelId() const
{
    Programmes all;
    const QStringList ids = channelIds();
    all.reserve(ids.size());
    for (const QString &id : ids)
        all.insert(id, programmes(id));
    return all;
}

void XMLTVEPGData::mapLowercasedIds()
{
    const QStringList ids = channelIds();
    m_lowercasedChannelIdMap.reserve(ids.size());
    for (const QString &id : ids) {
        QString lowered = id.toLower();
        // The first id in channelIds() order wins: for "ABC" then "abc", the key "abc" maps to
        // "ABC".
        if (!m_lowercasedChannelIdMap.contains(lowered))
            m_lowercasedChannelIdMap.insert(std::move(lowered), id);
    }
}
