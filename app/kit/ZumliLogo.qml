import QtQuick

// The application's logo ("ZumliLogo"), fitted into the item keeping its
// aspect ratio.
Image {
    source: Qt.resolvedUrl("ZumliLogo.svg")
    sourceSize: Qt.size(Math.max(width, 1) * 2, Math.max(height, 1) * 2)
    fillMode: Image.PreserveAspectFit
    smooth: true
}
