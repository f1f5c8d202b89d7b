import QtQuick
import ZumliTV.Kit
import ZumliTV.Series

// A series picture through the image cache, filling its frame; the
// placeholder shows without an address, while loading and on failure.
Item {
    id: artwork

    property string source
    // Rounded artwork (the placeholder rounds itself).
    property alias cornerRadius: image.cornerRadius
    property Component placeholder: Component { SeriesPosterPlaceholder { radius: artwork.cornerRadius } }
    // The decoded picture's address once it shows (for a zoomed view of it).
    readonly property url picture: image.ready ? image.image.source : ""

    Loader {
        anchors.fill: parent
        active: artwork.source.length === 0
        sourceComponent: artwork.placeholder
    }
    CachedImage {
        id: image
        anchors.fill: parent
        visible: artwork.source.length > 0
        source: artwork.source
        fillMode: Image.PreserveAspectCrop
        placeholder: artwork.placeholder
    }
}
