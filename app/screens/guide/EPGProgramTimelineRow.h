#pragma once

#include "EPGRowCells.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The 24 hour cells of one guide row for the selected day, drawn by one
// item (a row of the guide is made and re-filled many times a second while
// it scrolls, so it holds no item per hour): each hour's programme block
// (title and times), the placeholder while the row's first load runs, the
// warning when it failed, the tint of the current hour and the separators.
// The item spans the whole day (24 hours wide) and is moved sideways by its
// parent; only the hours within the view (viewX, viewWidth wide) are drawn,
// and each hour's texts are laid out once for what it shows and kept while
// the hour stays in or next to the view.
//
// A programme's hour reacts to the pointer: hovering lightens its block and
// draws the accent border, a click reports the hour. Empty hours do nothing.
class EPGProgramTimelineRow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // An EPGRowCells (from the grid model's "cells" role).
    Q_PROPERTY(QVariant cells READ cellsValue WRITE setCellsValue NOTIFY cellsChanged)
    // The hour of the clock when the day is today, else -1.
    Q_PROPERTY(int currentHour READ currentHour WRITE setCurrentHour NOTIFY currentHourChanged)
    Q_PROPERTY(bool loadingRow READ loadingRow WRITE setLoadingRow NOTIFY loadingRowChanged)
    Q_PROPERTY(bool errorRow READ errorRow WRITE setErrorRow NOTIFY errorRowChanged)
    Q_PROPERTY(qreal hourWidth READ hourWidth WRITE setHourWidth NOTIFY hourWidthChanged)
    Q_PROPERTY(qreal viewX READ viewX WRITE setViewX NOTIFY viewChanged)
    // Below zero: the whole day is in view.
    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor WRITE setSurfaceColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor hairlineColor READ hairlineColor WRITE setHairlineColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor timeColor READ timeColor WRITE setTimeColor NOTIFY colorsChanged)
    // The programme hour under the pointer, -1 when none.
    Q_PROPERTY(int hoveredHour READ hoveredHour NOTIFY hoveredHourChanged)

public:
    explicit EPGProgramTimelineRow(QQuickItem *parent = nullptr);

    const EPGRowCells &cells() const { return m_cells; }
    QVariant cellsValue() const { return QVariant::fromValue(m_cells); }
    void setCellsValue(const QVariant &cells);
    int currentHour() const { return m_currentHour; }
    void setCurrentHour(int hour);
    bool loadingRow() const { return m_loadingRow; }
    void setLoadingRow(bool loading);
    bool errorRow() const { return m_errorRow; }
    void setErrorRow(bool error);
    qreal hourWidth() const { return m_hourWidth; }
    void setHourWidth(qreal width);
    qreal viewX() const { return m_viewX; }
    void setViewX(qreal x);
    qreal viewWidth() const { return m_viewWidth; }
    void setViewWidth(qreal width);
    QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor &color);
    QColor surfaceColor() const { return m_surface; }
    void setSurfaceColor(const QColor &color);
    QColor hairlineColor() const { return m_hairline; }
    void setHairlineColor(const QColor &color);
    QColor timeColor() const { return m_time; }
    void setTimeColor(const QColor &color);
    int hoveredHour() const { return m_hoveredHour; }

    // The hour under `x` (in the item), -1 outside the day.
    Q_INVOKABLE int hourAt(qreal x) const;
    // Where the programme block of `hour` is drawn, in the item; empty when
    // the hour shows no programme.
    Q_INVOKABLE QRectF programRect(int hour) const;
    // The first and last hour drawn (the hours within the view).
    int firstShownHour() const;
    int lastShownHour() const;

signals:
    void cellsChanged();
    void currentHourChanged();
    void loadingRowChanged();
    void errorRowChanged();
    void hourWidthChanged();
    void viewChanged();
    void colorsChanged();
    void hoveredHourChanged();
    void programTapped(int hour);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void setHoveredHour(int hour);
    // The view moved or resized: redrawn only when other hours come in.
    void viewMoved(qreal oldFirst, qreal oldLast);
    void restyle();

    EPGRowCells m_cells;
    // Counts the changes of what the hours show, so that the drawn texts
    // know when they are out of date.
    quint64 m_cellsGeneration = 1;
    int m_currentHour = -1;
    bool m_loadingRow = false;
    bool m_errorRow = false;
    qreal m_hourWidth = 176;
    qreal m_viewX = 0;
    qreal m_viewWidth = -1;
    QColor m_accent;
    QColor m_surface;
    QColor m_hairline;
    QColor m_time;
    int m_hoveredHour = -1;
    int m_pressedHour = -1;
    // The warning symbol's font family and glyph, read when first needed.
    QString m_warningFamily;
    QString m_warningGlyph;
};
