/*
 * Exposes online subtitle search results to QML as a flat list model, turning each entry's
 * optional attributes into displayable role values. setEntries replaces the whole list inside a
 * model reset, so views reload every row.
 */
#include "SubtitleResultsModel.h"

int SubtitleResultsModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has children, which keeps the list flat.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SubtitleResultsModel::data(const QModelIndex &index, int role) const
{
    // Rows outside the list give an empty variant rather than reading past its end.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const OpenSubtitles::SubtitleEntry &entry = m_entries.at(index.row());
    const auto &attributes = entry.attributes;
    switch (role) {
    case EntryIdRole:
        return entry.id;
    case TitleRole:
        return rowTitle(entry);
    case LanguageRole:
        return attributes.language ? attributes.language->toUpper() : QString();
    case HdRole:
        // Missing flags read as false; a missing count reads as empty text, not 0.
        return attributes.hd.value_or(false);
    case HearingImpairedRole:
        return attributes.hearingImpaired.value_or(false);
    case DownloadCountRole:
        return attributes.downloadCount ? QString::number(*attributes.downloadCount) : QString();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SubtitleResultsModel::roleNames() const
{
    // These names are the properties that QML delegates read for each role.
    return {
        { EntryIdRole, "entryId" },
        { TitleRole, "title" },
        { LanguageRole, "language" },
        { HdRole, "hd" },
        { HearingImpairedRole, "hearingImpaired" },
        { DownloadCountRole, "downloadCount" },
    };
}

void SubtitleResultsModel::setEntries(QList<OpenSubtitles::SubtitleEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

QString SubtitleResultsModel::rowTitle(const OpenSubtitles::SubtitleEntry &entry)
{
    const auto &attributes = entry.attributes;
    // files is only read when release is absent; an empty file list or a file without a name falls
    // through to the fixed label.
    if (attributes.release)
        return *attributes.release;
    if (attributes.files && !attributes.files->isEmpty() && attributes.files->first().fileName)
        return *attributes.files->first().fileName;
    return QStringLiteral("Subtitle");
}
