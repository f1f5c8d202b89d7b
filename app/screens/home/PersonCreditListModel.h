#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The films or the series of the person page: one row per matched title.
// Roles: `title` (the playlist's name of it), `year`, `roleLine` ("as ·
// <character>", empty without one), `artworkUrl` (empty for none).
class PersonCreditListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the person page")

public:
    enum Role { TitleRole = Qt::UserRole + 1, YearRole, RoleLineRole, ArtworkUrlRole };

    struct Row
    {
        QString title;
        QString year;
        QString roleLine;
        QUrl artworkUrl;
    };

    explicit PersonCreditListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row> &rows() const { return m_rows; }
    void setRows(const QList<Row> &rows);

private:
    QList<Row> m_rows;
};
