/*
 * A scene-graph item that paints one guide row from an EPGRowCells. One coloured mesh holds the
 * backgrounds, blocks, placeholders and hairlines, and one image node per hour shows its texts or
 * a warning symbol. Only the hours within the view window set by viewX and viewWidth are built.
 * Setters bump m_cellsGeneration whenever a picture's pixels could change. updatePaintNode keeps a
 * picture only while its generation, kind and current flag still match. Hover and press track the
 * hour under the pointer, and programTapped fires when a press and its release fall on the same
 * programme hour.
 */
#include "EPGProgramTimelineRow.h"

#include "EPGCellTexts.h"
#include "EPGRowShapes.h"

#include "app/kit/ColouredMesh.h"
#include "app/kit/SymbolGlyphs.h"

#include <QCursor>
#include <QHash>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>

#include <cmath>
#include <cstring>

namespace {

// Inside an hour cell: the block's inset, corner radius and text inset.
constexpr qreal kInset = 6;
constexpr qreal kRadius = 7;
constexpr qreal kTextInset = 11;
// The loading placeholder's bar.
constexpr qreal kBarX = 12;
constexpr qreal kBarWidth = 54;
constexpr qreal kBarHeight = 8;
constexpr qreal kBarRadius = 3;
constexpr qreal kWarningSize = 12;

// The opacity scales the colour's own alpha: an opaque accent at 0.09 gets alpha 0.09.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

// What one hour's picture was drawn from.
struct HourPicture
{
    // The image node, a child of the RowNode; deleted when the picture is dropped.
    QSGImageNode *node = nullptr;
    // The m_cellsGeneration the picture was drawn at; any other value means its texts, width or
    // colour may be stale.
    quint64 generation = 0;
    EPGRowCells::Shown shown = EPGRowCells::Shown::Nothing;
    // Whether it was drawn for the current hour, whose time text has its own colour.
    bool current = false;
};

// The row's scene: the shapes first, then one picture per hour that has
// texts or a symbol.
class RowNode : public QSGNode
{
public:
    // `shapes` is a member, not a heap node, so OwnedByParent is cleared to keep QSGNode from
    // deleting it, and the destructor detaches it first.
    RowNode()
    {
        ColouredMesh::equip(shapes);
        shapes.setFlag(QSGNode::OwnedByParent, false);
        appendChildNode(&shapes);
    }
    ~RowNode() override { removeChildNode(&shapes); }

    QSGGeometryNode shapes;
    QHash<int, HourPicture> pictures;
};

// One instance shared by every row, so the fonts are set up and measured once.
const EPGCellTexts &cellTexts()
{
    static const EPGCellTexts texts;
    return texts;
}

} // namespace

EPGProgramTimelineRow::EPGProgramTimelineRow(QQuickItem *parent)
    : QQuickItem(parent)
    , m_accent(QColor(0x22, 0xB8, 0xD4))
    , m_surface(white(0.018))
    , m_hairline(white(0.075))
    , m_time(white(0.62))
{
    // Without ItemHasContents, updatePaintNode is never called.
    setFlag(ItemHasContents);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void EPGProgramTimelineRow::setCellsValue(const QVariant &cells)
{
    EPGRowCells value = cells.value<EPGRowCells>();
    if (value == m_cells)
        return;
    m_cells = std::move(value);
    // A new generation drops every picture at the next paint.
    ++m_cellsGeneration;
    // Also clears hover when the hovered hour no longer holds a programme.
    restyle();
    emit cellsChanged();
}

void EPGProgramTimelineRow::setCurrentHour(int hour)
{
    if (hour == m_currentHour)
        return;
    m_currentHour = hour;
    // No new generation: the picture check compares the current flag itself.
    update();
    emit currentHourChanged();
}

void EPGProgramTimelineRow::setLoadingRow(bool loading)
{
    if (loading == m_loadingRow)
        return;
    m_loadingRow = loading;
    update();
    emit loadingRowChanged();
}

void EPGProgramTimelineRow::setErrorRow(bool error)
{
    if (error == m_errorRow)
        return;
    m_errorRow = error;
    // The warning glyph is looked up once per item, through one shared SymbolGlyphs; with an empty
    // glyph no warning picture is drawn.
    if (error && m_warningFamily.isEmpty()) {
        static SymbolGlyphs glyphs;
        m_warningFamily = glyphs.family();
        m_warningGlyph = glyphs.glyph(QStringLiteral("exclamationmark.triangle"));
    }
    update();
    emit errorRowChanged();
}

void EPGProgramTimelineRow::setHourWidth(qreal width)
{
    // A non-positive width is ignored, because hourAt and the shown-hour methods divide by it.
    if (width == m_hourWidth || width <= 0)
        return;
    m_hourWidth = width;
    // The block width, and so each text's eliding, changes with the hour width.
    ++m_cellsGeneration;
    update();
    emit hourWidthChanged();
}

void EPGProgramTimelineRow::setViewX(qreal x)
{
    if (x == m_viewX)
        return;
    // A repaint is asked for only when the range of shown hours moves, because positions are in
    // item coordinates. Example: hourWidth 200 and viewX going from 150 to 190 keep hour 0 first.
    const int first = firstShownHour();
    const int last = lastShownHour();
    m_viewX = x;
    if (first != firstShownHour() || last != lastShownHour())
        update();
    emit viewChanged();
}

void EPGProgramTimelineRow::setViewWidth(qreal width)
{
    if (width == m_viewWidth)
        return;
    const int first = firstShownHour();
    const int last = lastShownHour();
    m_viewWidth = width;
    if (first != firstShownHour() || last != lastShownHour())
        update();
    emit viewChanged();
}

void EPGProgramTimelineRow::setAccentColor(const QColor &color)
{
    if (color == m_accent)
        return;
    m_accent = color;
    // Accent, surface and hairline colours live only in the mesh, so no new generation is needed.
    update();
    emit colorsChanged();
}

void EPGProgramTimelineRow::setSurfaceColor(const QColor &color)
{
    if (color == m_surface)
        return;
    m_surface = color;
    update();
    emit colorsChanged();
}

void EPGProgramTimelineRow::setHairlineColor(const QColor &color)
{
    if (color == m_hairline)
        return;
    m_hairline = color;
    update();
    emit colorsChanged();
}

void EPGProgramTimelineRow::setTimeColor(const QColor &color)
{
    if (color == m_time)
        return;
    m_time = color;
    // The time colour is drawn into the pictures, so they must be redrawn.
    ++m_cellsGeneration;
    update();
    emit colorsChanged();
}

int EPGProgramTimelineRow::hourAt(qreal x) const
{
    if (x < 0)
        return -1;
    // Example: x 450 with hourWidth 200 gives hour 2; any x at or past 24 hours gives -1.
    const int hour = int(std::floor(x / m_hourWidth));
    return hour < EPGRowCells::hours ? hour : -1;
}

QRectF EPGProgramTimelineRow::programRect(int hour) const
{
    if (!m_cells.hasProgramme(hour))
        return {};
    return QRectF(hour * m_hourWidth, 0, m_hourWidth, height()).adjusted(kInset, kInset, -kInset, -kInset);
}

int EPGProgramTimelineRow::firstShownHour() const
{
    // A negative view width means no view is known, so all 24 hours are built.
    if (m_viewWidth < 0)
        return 0;
    return std::clamp(int(std::floor(m_viewX / m_hourWidth)), 0, EPGRowCells::hours - 1);
}

int EPGProgramTimelineRow::lastShownHour() const
{
    if (m_viewWidth < 0)
        return EPGRowCells::hours - 1;
    // A width of zero makes the last hour come before the first, so the paint loops build no
    // hours.
    if (m_viewWidth == 0)
        return firstShownHour() - 1;
    const qreal end = m_viewX + m_viewWidth;
    // The end is exclusive: viewX 150 and width 400 at 200 per hour end at 550, and ceil(2.75) - 1
    // = 2 is the last hour.
    return std::clamp(int(std::ceil(end / m_hourWidth)) - 1, 0, EPGRowCells::hours - 1);
}

void EPGProgramTimelineRow::restyle()
{
    // What is under a still pointer may have changed.
    if (m_hoveredHour >= 0 && !m_cells.hasProgramme(m_hoveredHour))
        setHoveredHour(-1);
    update();
}

void EPGProgramTimelineRow::setHoveredHour(int hour)
{
    if (hour == m_hoveredHour)
        return;
    m_hoveredHour = hour;
    // The pointing hand shows only over a programme hour.
    if (hour >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
    emit hoveredHourChanged();
}

void EPGProgramTimelineRow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        // A new height moves the blocks and the text centring, so the pictures are redrawn.
        ++m_cellsGeneration;
        update();
    }
}

void EPGProgramTimelineRow::hoverMoveEvent(QHoverEvent *event)
{
    const int hour = hourAt(event->position().x());
    setHoveredHour(m_cells.hasProgramme(hour) ? hour : -1);
}

void EPGProgramTimelineRow::hoverLeaveEvent(QHoverEvent *)
{
    setHoveredHour(-1);
}

void EPGProgramTimelineRow::mousePressEvent(QMouseEvent *event)
{
    const int hour = hourAt(event->position().x());
    // An ignored press passes on to other items, and no hour is recorded.
    if (event->button() != Qt::LeftButton || !m_cells.hasProgramme(hour)) {
        event->ignore();
        return;
    }
    m_pressedHour = hour;
    event->accept();
}

void EPGProgramTimelineRow::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedHour;
    m_pressedHour = -1;
    // A tap needs the release in the same hour, inside the item, with that hour still holding a
    // programme.
    if (pressed >= 0 && hourAt(event->position().x()) == pressed && contains(event->position())
        && m_cells.hasProgramme(pressed))
        emit programTapped(pressed);
}

void EPGProgramTimelineRow::mouseUngrabEvent()
{
    // Clears the press, so a later release outside this grab cannot tap.
    m_pressedHour = -1;
}

QSGNode *EPGProgramTimelineRow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The node returned last time is this item's RowNode; the first call builds it.
    auto *row = static_cast<RowNode *>(old);
    if (!row)
        row = new RowNode;
    const int first = firstShownHour();
    const int last = lastShownHour();
    const qreal rowHeight = height();
    const qreal width = m_hourWidth;

    EPGRowShapes shapes;
    const qreal left = first * width;
    const qreal right = (last + 1) * width;
    // The surface covers only the shown hours.
    shapes.rect(QRectF(left, 0, right - left, rowHeight), m_surface);
    for (int hour = first; hour <= last; ++hour) {
        const QRectF cell(hour * width, 0, width, rowHeight);
        const QRectF block = cell.adjusted(kInset, kInset, -kInset, -kInset);
        const bool current = hour == m_currentHour;
        // The current hour's tint goes under its block, so the block is drawn over it.
        if (current)
            shapes.rect(cell, withOpacity(m_accent, 0.09));
        switch (m_cells.shownAt(hour, m_loadingRow, m_errorRow)) {
        case EPGRowCells::Shown::Programme: {
            const bool hovered = hour == m_hoveredHour;
            // The current hour's block is solid accent; otherwise hover raises the white from
            // 0.045 to 0.08.
            shapes.roundedRect(block, kRadius, current ? m_accent : white(hovered ? 0.08 : 0.045));
            if (hovered)
                shapes.roundedBorder(block, kRadius, withOpacity(m_accent, 0.75));
            break;
        }
        case EPGRowCells::Shown::Placeholder:
            shapes.roundedRect(block, kRadius, white(0.035));
            shapes.roundedRect(QRectF(block.left() + kBarX, std::round(block.center().y() - kBarHeight / 2),
                                   kBarWidth, kBarHeight),
                kBarRadius, white(0.08));
            break;
        case EPGRowCells::Shown::Warning:
        case EPGRowCells::Shown::Nothing:
            break;
        }
        // A hairline at the left edge of every shown cell.
        shapes.rect(QRectF(cell.left(), 0, 1, rowHeight), withOpacity(m_hairline, 0.7));
    }
    shapes.rect(QRectF(left, rowHeight - 1, right - left, 1), withOpacity(m_hairline, 0.78));

    QSGGeometry *geometry = row->shapes.geometry();
    const QList<EPGRowShapes::Vertex> &vertices = shapes.vertices();
    // The memcpy below relies on both vertex types having the same layout.
    static_assert(sizeof(EPGRowShapes::Vertex) == sizeof(QSGGeometry::ColoredPoint2D));
    // Resized to this paint's vertex count; the mesh is rebuilt in full each time.
    geometry->allocate(int(vertices.size()));
    if (!vertices.isEmpty())
        std::memcpy(
            geometry->vertexData(), vertices.constData(), vertices.size() * sizeof(EPGRowShapes::Vertex));
    // Marks the geometry dirty, so the new vertices are taken up.
    row->shapes.markDirty(QSGNode::DirtyGeometry);

    // The pictures: kept for the hours in view and next to it while what
    // they show is unchanged.
    QQuickWindow *shownIn = window();
    const qreal pixelRatio = shownIn ? shownIn->effectiveDevicePixelRatio() : 1;
    for (auto it = row->pictures.begin(); it != row->pictures.end();) {
        const int hour = it.key();
        const EPGRowCells::Shown shown = m_cells.shownAt(hour, m_loadingRow, m_errorRow);
        // A margin of one hour on each side keeps pictures through small scrolls. Example: shown
        // hours 3 to 6 keep pictures for hours 2 to 7.
        const bool wanted = hour >= first - 1 && hour <= last + 1 && it->generation == m_cellsGeneration
            && it->shown == shown && it->current == (hour == m_currentHour);
        if (wanted) {
            ++it;
            continue;
        }
        row->removeChildNode(it->node);
        delete it->node;
        it = row->pictures.erase(it);
    }
    // Image nodes and textures come from the window, so none are made while the item has no
    // window.
    for (int hour = first; hour <= last && shownIn; ++hour) {
        const EPGRowCells::Shown shown = m_cells.shownAt(hour, m_loadingRow, m_errorRow);
        // Existing pictures are reused, and only programme and warning hours get one.
        if (row->pictures.contains(hour)
            || (shown != EPGRowCells::Shown::Programme && shown != EPGRowCells::Shown::Warning))
            continue;
        const bool current = hour == m_currentHour;
        const QRectF block
            = QRectF(hour * width, 0, width, rowHeight).adjusted(kInset, kInset, -kInset, -kInset);
        QImage image;
        QRectF where;
        if (shown == EPGRowCells::Shown::Programme) {
            const qreal textWidth = block.width() - 2 * kTextInset;
            image = cellTexts().draw(m_cells.title(hour), m_cells.timeRange(hour),
                current ? white(0.84) : m_time, textWidth, pixelRatio);
            where = QRectF(block.left() + kTextInset, block.top() + cellTexts().top(block.height()),
                image.width() / pixelRatio, image.height() / pixelRatio);
        } else if (!m_warningGlyph.isEmpty()) {
            image = EPGCellTexts::drawSymbol(m_warningFamily, m_warningGlyph, kWarningSize, QFont::DemiBold,
                QColor::fromRgbF(1, 0.58f, 0, 0.8f), pixelRatio);
            where = QRectF(block.left() + kBarX, std::round(block.center().y() - kWarningSize / 2),
                kWarningSize, kWarningSize);
        }
        // An image is null when the texts are empty, the width leaves no room, or no warning glyph
        // is known; such an hour gets no node.
        if (image.isNull())
            continue;
        QSGImageNode *node = shownIn->createImageNode();
        node->setTexture(shownIn->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas));
        // The node owns its texture, so deleting the node in the loop above also frees the
        // texture.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        node->setRect(where);
        row->appendChildNode(node);
        // Recorded with what it was drawn from, for the check at the next paint.
        row->pictures.insert(hour, { node, m_cellsGeneration, shown, current });
    }
    return row;
}
