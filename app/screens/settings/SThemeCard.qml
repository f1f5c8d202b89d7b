import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// A theme choice: a swatch with a miniature window over its caption.
// `kind` is "light", "dark" or "auto" (light half leading, dark trailing).
Item {
    id: card

    property string kind: "dark"
    property string label
    property bool isOn: false
    signal clicked()

    readonly property bool lightStyle: kind === "light"

    implicitWidth: 132
    implicitHeight: 72 + caption.implicitHeight

    Rectangle {
        id: clip
        anchors.fill: parent
        radius: 12
        clip: true
        color: "transparent"

        Rectangle {
            id: swatch
            width: parent.width
            height: 72
            gradient: Gradient {
                orientation: card.kind === "auto" ? Gradient.Horizontal : Gradient.Vertical
                GradientStop { position: 0.0; color: card.kind === "light" ? "#E9EEF5" : card.kind === "dark" ? "#1A1A22" : "#D4DAE3" }
                GradientStop { position: card.kind === "auto" ? 0.5 : 1.0; color: card.kind === "light" ? "#D4DAE3" : card.kind === "dark" ? "#050508" : "#D4DAE3" }
                GradientStop { position: card.kind === "auto" ? 0.5001 : 1.0; color: card.kind === "light" ? "#D4DAE3" : card.kind === "dark" ? "#050508" : "#0A0A0D" }
                GradientStop { position: 1.0; color: card.kind === "light" ? "#D4DAE3" : card.kind === "dark" ? "#050508" : "#0A0A0D" }
            }

            // The miniature window.
            Rectangle {
                x: 10
                y: 10
                width: parent.width - 20
                height: mini.implicitHeight
                radius: 5
                clip: true
                color: card.lightStyle ? "white" : "#15151A"
                ColumnLayout {
                    id: mini
                    width: parent.width
                    spacing: 0
                    Rectangle {
                        Layout.fillWidth: true
                        height: 4
                        color: card.lightStyle ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(1, 1, 1, 0.08)
                    }
                    RowLayout {
                        Layout.margins: 5
                        spacing: 3
                        Repeater {
                            model: 3
                            Rectangle {
                                required property int index
                                width: 12
                                height: 18
                                radius: 2
                                color: index === 0 ? Colors.settingsAccent
                                                   : card.lightStyle ? Qt.rgba(0, 0, 0, 0.06) : Qt.rgba(1, 1, 1, 0.06)
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }

        Rectangle {
            id: caption
            anchors.top: swatch.bottom
            width: parent.width
            implicitHeight: captionRow.implicitHeight + 16
            height: implicitHeight
            color: card.isOn ? Qt.rgba(Colors.settingsAccent.r, Colors.settingsAccent.g, Colors.settingsAccent.b, 0.12)
                             : Qt.rgba(1, 1, 1, 0.02)
            RowLayout {
                id: captionRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                Text {
                    text: card.label
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Item { Layout.fillWidth: true }
                SymbolIcon {
                    visible: card.isOn
                    name: "checkmark"
                    size: 11
                    font.bold: true
                    color: Colors.settingsAccent
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.color: card.isOn ? Colors.settingsAccent : Qt.rgba(1, 1, 1, 0.08)
        border.width: card.isOn ? 1.5 : 1
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
