#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rows of a page of tile grids (one grid per section) for a list view
// that makes only the rows in sight: per section an optional header row and
// one row per line of tiles, with the columns of an adaptive grid (as many
// of at least the minimum width as fit, each at most the maximum) for the
// width given.
//
// A section is a map: "key", "entries", "minimumColumn", "maximumColumn",
// "columnSpacing", "rowSpacing" and "header" (a header row first). Roles:
// `rowKind` ("header" or "tiles"), `section`, `first` (the first entry of
// the row), `count` (its entries), `columns`, `cellWidth`, `columnSpacing`
// and `gapAfter` (the space below the row: the row spacing within a
// section, `headerSpacing` below a header, `sectionSpacing` after a
// section's last row, none after the last section).
class AdaptiveGridRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sections WRITE setSections NOTIFY sectionsChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal headerSpacing READ headerSpacing WRITE setHeaderSpacing NOTIFY sectionsChanged)
    Q_PROPERTY(qreal sectionSpacing READ sectionSpacing WRITE setSectionSpacing NOTIFY sectionsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RowKindRole = Qt::UserRole + 1,
        SectionRole,
        FirstRole,
        CountRole,
        ColumnsRole,
        CellWidthRole,
        ColumnSpacingRole,
        GapAfterRole,
    };

    struct Row
    {
        bool header = false;
        QString section;
        int first = 0;
        int count = 0;
        int columns = 1;
        qreal cellWidth = 0;
        qreal columnSpacing = 0;
        qreal gapAfter = 0;
    };

    explicit AdaptiveGridRows(QObject *parent = nullptr);

    QVariantList sections() const { return m_sections; }
    // Always lays the rows out again (the entries behind them may have changed).
    void setSections(const QVariantList &sections);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    qreal headerSpacing() const { return m_headerSpacing; }
    void setHeaderSpacing(qreal spacing);
    qreal sectionSpacing() const { return m_sectionSpacing; }
    void setSectionSpacing(qreal spacing);
    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }
    // Lays the rows out again, as they are (the entries behind them changed).
    Q_INVOKABLE void relayout() { layOut(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sectionsChanged();
    void widthChanged();
    void countChanged();

private:
    void layOut();

    QVariantList m_sections;
    qreal m_width = 0;
    qreal m_headerSpacing = 16;
    qreal m_sectionSpacing = 30;
    QList<Row> m_rows;
};
