import QtQuick

// The fill of a band across the top or the bottom of a rounded panel: a
// rectangle of the band's size whose two outer corners take the panel's
// radius (the panel's clip, if any, is square and would leave them showing
// outside its round corners). The band's content goes beside it.
Item {
    id: band

    property color color: "transparent"
    property real radius: 0
    // Which corners are round: the top ones, or else the bottom ones.
    property bool roundTop: true

    clip: true

    Rectangle {
        objectName: "roundedBandFill"
        y: band.roundTop ? 0 : -band.radius
        width: band.width
        height: band.height + band.radius
        radius: band.radius
        color: band.color
    }
}
