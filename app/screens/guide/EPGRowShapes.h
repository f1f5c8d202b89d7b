#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

// Filled and stroked shapes of a guide row as one list of coloured
// triangles (three vertices each, colours premultiplied), drawn in one go.
// Rounded shapes get a soft edge one point wide, centred on their outline,
// as antialiased rectangles have.
class EPGRowShapes
{
public:
    // Laid out as the scene graph's coloured 2D point.
    struct Vertex
    {
        float x;
        float y;
        unsigned char r;
        unsigned char g;
        unsigned char b;
        unsigned char a;
    };

    // A rectangle on whole points: no soft edge.
    void rect(const QRectF &box, const QColor &color);
    void roundedRect(const QRectF &box, qreal radius, const QColor &color);
    // A line one point wide just inside the outline of the rounded box.
    void roundedBorder(const QRectF &box, qreal radius, const QColor &color);

    const QList<Vertex> &vertices() const { return m_vertices; }
    void clear() { m_vertices.clear(); }

private:
    // The outline of the rounded box moved outwards by `offset`, clockwise
    // from the top-left corner's left end.
    static QList<QPointF> outline(const QRectF &box, qreal radius, qreal offset);
    static Vertex vertex(const QPointF &point, const QColor &color, qreal opacity);
    void triangle(const Vertex &a, const Vertex &b, const Vertex &c);
    // The band between two outlines of equal length, coloured from one to
    // the other.
    void band(const QList<QPointF> &from, const QColor &fromColor, qreal fromOpacity,
        const QList<QPointF> &to, const QColor &toColor, qreal toOpacity);

    QList<Vertex> m_vertices;
};
