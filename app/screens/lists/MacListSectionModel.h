#pragma once

#include "MacListResolution.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One section of a personal list (its films, series or channels): one row per
// stored id, in the order the items were added, found or not in the active
// playlist.
class MacListSectionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the lists controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Changes whenever any row's entry may have changed.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum class Kind { movies, series, channels };
    enum Role {
        KeyRole = Qt::UserRole + 1, // the stored id, as text
        FoundRole,
        TitleRole,
        SubtitleRole, // film or series subtitle; a channel's caption
        ImageRole, // an address or empty
    };

    explicit MacListSectionModel(Kind kind, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_keys.size()); }
    int revision() const { return m_revision; }
    // The row's entry as one map ("row", "key", "found", "title", "subtitle",
    // "imageURL"), or an empty map for a row it does not have.
    Q_INVOKABLE QVariantMap entry(int row) const;

    // The list's ids of this kind and what the last lookup found.
    void setContent(const QStringList &keys, const MacListResolution &resolution);
    void setTurkish(bool turkish);

    Kind kind() const { return m_kind; }
    QString key(int row) const { return m_keys.value(row); }
    const Movie *movie(int row) const;
    const Series *series(int row) const;
    const Channel *channel(int row) const;

signals:
    void countChanged();
    void revisionChanged();

private:
    Kind m_kind;
    QStringList m_keys;
    MacListResolution m_resolution;
    bool m_turkish = true;
    int m_revision = 0;
};
