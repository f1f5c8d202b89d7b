/*
 * Flattens a list of section maps into a list model of rows for a QML view. Each section can add a
 * header row and then one tiles row per group of up to columns entries, with the columns and cell
 * width taken from AdaptiveColumns at the current width. Every setter rebuilds all rows through a
 * full model reset, so views recreate their delegates, and countChanged fires only when the number
 * of rows changes.
 */
#include "AdaptiveGridRows.h"

#include "AdaptiveColumns.h"

#include <QVariantMap>

AdaptiveGridRows::AdaptiveGridRows(QObject *parent)
    : QAbstractListModel(parent)
{ }

void AdaptiveGridRows::setSections(const QVariantList &sections)
{
    m_sections = sections;
    emit sectionsChanged();
    layOut();
}

void AdaptiveGridRows::setWidth(qreal width)
{
    // Adding 1 keeps qFuzzyCompare usable near zero, where it treats 0 as unequal to tiny values;
    // an unchanged width returns before any rebuild or signal.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    emit widthChanged();
    layOut();
}

void AdaptiveGridRows::setHeaderSpacing(qreal spacing)
{
    // Unlike width, the spacing setters emit no signal and rebuild even when the value is
    // unchanged.
    m_headerSpacing = spacing;
    layOut();
}

void AdaptiveGridRows::setSectionSpacing(qreal spacing)
{
    m_sectionSpacing = spacing;
    layOut();
}

void AdaptiveGridRows::layOut()
{
    const int before = count();
    QList<Row> rows;
    for (const QVariant &value : std::as_const(m_sections)) {
        const QVariantMap section = value.toMap();
        const QString key = section.value(QStringLiteral("key")).toString();
        const int entries = section.value(QStringLiteral("entries")).toInt();
        // Missing keys fall back to minimum 132, maximum 178, column spacing 16 and row spacing
        // 22.
        const qreal minimum = section.value(QStringLiteral("minimumColumn"), 132).toReal();
        const qreal maximum = section.value(QStringLiteral("maximumColumn"), 178).toReal();
        const qreal spacing = section.value(QStringLiteral("columnSpacing"), 16).toReal();
        const qreal rowSpacing = section.value(QStringLiteral("rowSpacing"), 22).toReal();
        // With the defaults at width 600 there are 4 columns, so 10 entries give tiles rows
        // starting at 0, 4 and 8 with counts 4, 4 and 2.
        const int columns = std::max(1, AdaptiveColumns::count(m_width, minimum, spacing));
        const qreal cellWidth = AdaptiveColumns::width(m_width, minimum, maximum, spacing);
        const qsizetype start = rows.size();
        if (section.value(QStringLiteral("header")).toBool())
            rows.append(Row { true, key, 0, entries, columns, cellWidth, spacing, m_headerSpacing });
        for (int first = 0; first < entries; first += columns) {
            rows.append(Row { false, key, first, std::min(columns, entries - first), columns, cellWidth,
                spacing, rowSpacing });
        }
        // The section's last row, header or tiles, gets the section spacing; a section with no
        // header and no entries adds no rows.
        if (rows.size() > start)
            rows.last().gapAfter = m_sectionSpacing;
    }
    // The very last row gets no gap, so the list ends without trailing space.
    if (!rows.isEmpty())
        rows.last().gapAfter = 0;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int AdaptiveGridRows::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : count();
}

QVariant AdaptiveGridRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RowKindRole:
        // Delegates choose on the string "header" or "tiles".
        return row.header ? QStringLiteral("header") : QStringLiteral("tiles");
    case SectionRole:
        return row.section;
    case FirstRole:
        return row.first;
    case CountRole:
        return row.count;
    case ColumnsRole:
        return row.columns;
    case CellWidthRole:
        return row.cellWidth;
    case ColumnSpacingRole:
        return row.columnSpacing;
    case GapAfterRole:
        return row.gapAfter;
    default:
        return {};
    }
}

QHash<int, QByteArray> AdaptiveGridRows::roleNames() const
{
    // These are the names delegates read as model roles, e.g. model.cellWidth.
    return {
        { RowKindRole, "rowKind" },
        { SectionRole, "section" },
        { FirstRole, "first" },
        { CountRole, "count" },
        { ColumnsRole, "columns" },
        { CellWidthRole, "cellWidth" },
        { ColumnSpacingRole, "columnSpacing" },
        { GapAfterRole, "gapAfter" },
    };
}
