/*
 * Lays out a programme block's title and time range and renders them into a transparent ARGB
 * picture sized in device pixels, with a second helper that draws one symbol glyph centred in a
 * square. The constructor fixes both fonts and measures their line heights once. draw and top then
 * share those heights, so the picture's height and its vertical place in a block always agree.
 * Each picture keeps its size in points through setDevicePixelRatio.
 */
#include "EPGCellTexts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The title font starts from the application font and so follows its family; the time font asks
// for a monospace family so the digits of every time range line up.
EPGCellTexts::EPGCellTexts()
    : m_titleFont(QGuiApplication::font())
    , m_timeFont(QStringLiteral("monospace"))
{
    m_titleFont.setPixelSize(12);
    m_titleFont.setBold(true);
    m_timeFont.setPixelSize(10);
    m_timeFont.setWeight(QFont::DemiBold);
    // Measured once here because height() and top() are asked for every block drawn.
    m_titleHeight = QFontMetricsF(m_titleFont).height();
    m_timeHeight = QFontMetricsF(m_timeFont).height();
}

qreal EPGCellTexts::top(qreal blockHeight) const
{
    // Rounded to whole points: a block of 40 with a text height of 31 gives round(4.5) = 5.
    return std::round((blockHeight - height()) / 2);
}

QImage EPGCellTexts::draw(const QString &title, const QString &timeRange, const QColor &timeColor,
    qreal width, qreal pixelRatio) const
{
    // A null image tells the caller there is nothing to place; a non-positive width leaves no room
    // for even an ellipsis.
    if (width <= 0 || (title.isEmpty() && timeRange.isEmpty()))
        return {};
    const QFontMetricsF titleMetrics(m_titleFont);
    const QFontMetricsF timeMetrics(m_timeFont);
    const QString titleShown = titleMetrics.elidedText(title, Qt::ElideRight, width);
    const QString timeShown = timeMetrics.elidedText(timeRange, Qt::ElideRight, width);
    // Only as wide as the ink of the longer line (and a point for its soft
    // edge): every picture is drawn blended each frame, and the clear part
    // of a full-width one would cost as much as its text.
    const auto reach = [](const QFontMetricsF &metrics, const QString &text) {
        // Glyphs can ink past their advance, so the right edge of the bounding box is also taken.
        return text.isEmpty() ? 0.0
                              : std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
    };
    // Example: width 100, the title reaching 61.3 and the time 48 give ceil(61.3) + 1 = 63, under
    // the 100 allowed.
    const qreal shownWidth
        = std::min(width, std::ceil(std::max(reach(titleMetrics, titleShown), reach(timeMetrics, timeShown))) + 1);
    // At pixelRatio 2, a 63 by 31 point picture becomes 126 by 62 pixels.
    QImage image(int(std::ceil(shownWidth * pixelRatio)), int(std::ceil(height() * pixelRatio)),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage's pixels are uninitialised, so it is cleared before any text is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_titleFont);
    painter.setPen(Qt::white);
    // The baseline is at the ascent, so the title's top touches y 0; the time line starts below
    // the title's height plus kGap.
    painter.drawText(QPointF(0, titleMetrics.ascent()), titleShown);
    painter.setFont(m_timeFont);
    painter.setPen(timeColor);
    painter.drawText(QPointF(0, m_titleHeight + kGap + timeMetrics.ascent()), timeShown);
    return image;
}

QImage EPGCellTexts::drawSymbol(const QString &family, const QString &glyph, qreal size, QFont::Weight weight,
    const QColor &color, qreal pixelRatio)
{
    // The side is rounded up to whole pixels, while the font's pixel size drops any fraction of
    // `size`.
    const int side = int(std::ceil(size * pixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QFont font(family);
    font.setPixelSize(int(size));
    font.setWeight(weight);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return image;
}
