#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>

// A small list model of ready-made rows for the series page's views: each
// row is a map whose keys are the model's role names (fixed when it is
// made). Replacing the rows changes the rows both lists have in place and
// inserts or removes only the difference at the end, so views keep their
// delegates (a season switch rebinds the episode cards instead of building
// them anew); an unchanged list is left alone.
class SeriesRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit SeriesRowsModel(QByteArrayList roles, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // The value of one role of one row (an invalid value outside the list).
    Q_INVOKABLE QVariant value(int row, const QString &role) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};
