#include "shared/providers/XMLTVEPGData.h"

XMLTVEPGData::XMLTVEPGData(Programmes programsByChannelId, QDateTime updatedAt)
    : m_programsByChannelId(std::move(programsByChannelId))
    , m_updatedAt(std::move(updatedAt))
{
    m_lowercasedChannelIdMap.reserve(m_programsByChannelId.size());
    for (auto it = m_programsByChannelId.constBegin(); it != m_programsByChannelId.constEnd(); ++it) {
        QString lowered = it.key().toLower();
        if (!m_lowercasedChannelIdMap.contains(lowered))
            m_lowercasedChannelIdMap.insert(std::move(lowered), it.key());
    }
}

qsizetype XMLTVEPGData::programmeCount() const
{
    qsizetype count = 0;
    for (const auto &list : m_programsByChannelId)
        count += list.size();
    return count;
}
