import QtQuick

// One short fact of the side panel's fact line; absent when empty.
Text {
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    visible: text !== ""
    font.pixelSize: 12
    font.weight: Font.DemiBold
    color: Qt.rgba(1, 1, 1, 0.62)
}
