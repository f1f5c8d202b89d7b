import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Metadata

// An image from a remote address, taken from the image cache when it can be
// and downloaded (and cached) otherwise. The placeholder shows until the
// image is there; a new `source` drops the previous load at once. Images are
// decoded off the main thread at the displayed size and kept decoded, so a
// view made again shows its picture at once.
//
//     CachedImage {
//         source: movie.posterURL
//         fillMode: Image.PreserveAspectCrop
//         placeholder: Component { Rectangle { color: "#222" } }
//     }
Item {
    id: root

    property url source
    // Shown while there is no image; the default is a busy indicator.
    property Component placeholder: defaultPlaceholder
    property alias fillMode: image.fillMode
    property alias horizontalAlignment: image.horizontalAlignment
    property alias verticalAlignment: image.verticalAlignment
    // Rounded artwork: the picture is cut to the view's frame (as an
    // aspect-filling, centred view shows it) with corners of this radius,
    // transparent outside the arc. The placeholder rounds itself.
    property real cornerRadius: 0
    // Another cache than the program's (tests).
    property alias cacheManager: loader.manager

    readonly property bool ready: image.status === Image.Ready
    readonly property bool loading: loader.loading || decoder.decoding
    readonly property alias image: image
    readonly property alias placeholderItem: placeholderLoader.item

    readonly property real pixelRatio: Math.max(1, Screen.devicePixelRatio)

    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight
    // Anchors and sizes given by the user apply at completion: the first
    // box asked for is the displayed one.
    Component.onCompleted: decoder.start()

    CachedImageLoader {
        id: loader
        source: root.source
    }

    // The local file decoded at the size it is shown at, kept in memory.
    CachedImageDecoder {
        id: decoder
        fileUrl: loader.localUrl
        box: Qt.size(Math.ceil(root.width * root.pixelRatio), Math.ceil(root.height * root.pixelRatio))
        cornerRadius: Math.round(root.cornerRadius * root.pixelRatio)
        onUndecodable: loader.reportUndecodable()
    }

    Image {
        id: image
        anchors.fill: parent
        // A picture in memory is drawn at once; anything else loads off the
        // main thread.
        asynchronous: !decoder.fromMemory
        cache: false
        fillMode: Image.PreserveAspectFit
        source: decoder.imageUrl
        sourceSize: decoder.box
        visible: status === Image.Ready
        onStatusChanged: {
            if (status === Image.Error)
                loader.reportUndecodable()
        }
    }

    Loader {
        id: placeholderLoader
        anchors.fill: parent
        active: image.status !== Image.Ready
        sourceComponent: root.placeholder
    }

    Component {
        id: defaultPlaceholder
        Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }
}
