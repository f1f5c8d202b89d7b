#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

// The texts of a programme block laid out and drawn once into a picture:
// the title (12 points, bold, white) over the time range (10 points,
// monospaced, demibold, in `timeColor`), 3 points apart, each on one line
// and cut with an ellipsis at `width`. The pair stands centred in a block
// of `blockHeight`.
class EPGCellTexts
{
public:
    EPGCellTexts();

    // The picture at `pixelRatio`, no wider than its texts reach; empty
    // when there is nothing to draw.
    QImage draw(const QString &title, const QString &timeRange, const QColor &timeColor, qreal width,
        qreal pixelRatio) const;
    // Where the picture's top-left corner stands in a block of `blockHeight`
    // (left edge at 0), on whole points.
    qreal top(qreal blockHeight) const;
    // The height of the picture in points.
    qreal height() const { return m_titleHeight + kGap + m_timeHeight; }

    // A symbol glyph of `size` points in `color`, centred in a square of
    // `size` points.
    static QImage drawSymbol(const QString &family, const QString &glyph, qreal size, QFont::Weight weight,
        const QColor &color, qreal pixelRatio);

private:
    static constexpr qreal kGap = 3;

    QFont m_titleFont;
    QFont m_timeFont;
    qreal m_titleHeight;
    qreal m_timeHeight;
};
