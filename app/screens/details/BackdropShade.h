#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The shading laid over a detail page's header artwork, drawn as one
// layer: a vertical shade darkening into `background`, a horizontal shade
// darkest at the leading edge, a faint sheen, and the fade of the lower part
// into `background` (fully at the bottom edge), each over the one before.
// Every one of them blends what lies beneath as out = in * (1 - a) + c (c
// premultiplied), so together they are one such blend: the item works that
// out on a grid fine enough that drawing it with linear interpolation stays
// within a fraction of a colour step of drawing the four in turn.
class BackdropShade : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)

public:
    explicit BackdropShade(QQuickItem *parent = nullptr);

    QColor background() const { return m_background; }
    void setBackground(const QColor &color);

    // One blend: premultiplied colour and opacity.
    struct Blend
    {
        double red = 0, green = 0, blue = 0, alpha = 0;
        // `over` laid on top of this one.
        Blend then(const Blend &over) const;
        // What `beneath` (premultiplied, opaque or not) becomes.
        Blend applyTo(const Blend &beneath) const;
    };
    struct Stop
    {
        double position;
        QColor color;
    };
    // A gradient's premultiplied colour at `t` (stops in ascending order;
    // the end colours hold beyond the ends), interpolated as the scene
    // graph interpolates gradient colours.
    static Blend gradientAt(const QList<Stop> &stops, double t);
    // The four shades together at (x, y), each from 0 to 1 across the item.
    static Blend shadeAt(double x, double y, const QColor &background);

    struct Vertex
    {
        float x, y;
        Blend shade;
    };
    // The grid drawn over `size`: `columns` + 1 by `rows` + 1 vertices, row
    // by row, columns() and rows() long.
    static QList<Vertex> grid(const QSizeF &size, const QColor &background);
    static QList<double> columns();
    static QList<double> rows();
    // Two triangles per cell of a grid of that many vertices across and down.
    static QList<quint16> triangles(int columnCount, int rowCount);

signals:
    void backgroundChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor m_background = QColor(0x05, 0x07, 0x0B);
};
