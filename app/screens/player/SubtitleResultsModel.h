#pragma once

#include "shared/metadata/OpenSubtitlesRecords.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The rows of the online subtitle sheet, in the service's order.
// Roles: entryId, title (release, else the first file's name, else
// "Subtitle"), language (upper case; empty when the entry has none), hd,
// hearingImpaired, downloadCount (text, "%lld"; empty when absent).
class SubtitleResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the subtitle sheet")

public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        TitleRole,
        LanguageRole,
        HdRole,
        HearingImpairedRole,
        DownloadCountRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<OpenSubtitles::SubtitleEntry> entries);
    const QList<OpenSubtitles::SubtitleEntry> &entries() const { return m_entries; }

    // The title a row shows.
    static QString rowTitle(const OpenSubtitles::SubtitleEntry &entry);

private:
    QList<OpenSubtitles::SubtitleEntry> m_entries;
};
