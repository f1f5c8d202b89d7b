import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Search

// The field, its magnifier, the spinner while a search runs and the clear
// button. The accents follow the text as typed (blanks included).
Rectangle {
    id: bar

    required property MacSearchController controller
    property alias field: input
    readonly property bool typed: controller.query.length > 0

    implicitHeight: row.implicitHeight + 34

    // The text also changes from the controller (a suggestion, the clear button).
    Connections {
        target: bar.controller
        function onQueryChanged() {
            if (input.text !== bar.controller.query)
                input.text = bar.controller.query
        }
    }
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.055)
    border.width: 1
    border.color: typed ? Qt.rgba(Colors.searchAccent.r, Colors.searchAccent.g, Colors.searchAccent.b, 0.48)
                        : Qt.rgba(1, 1, 1, 0.1)

    SearchBarGlow {
        z: -1
        visible: bar.typed
        cornerRadius: bar.radius
        color: Colors.searchAccent
        strength: 0.18
        blur: 30
        offsetY: 18
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 12

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            name: "magnifyingglass"
            size: 22
            color: bar.typed ? Colors.searchAccent : Qt.rgba(1, 1, 1, 0.4)
        }

        TextField {
            id: input
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 26 - row.spacing - (spinner.visible ? spinner.width + row.spacing : 0)
                   - (clear.visible ? clear.width + row.spacing : 0)
            onTextChanged: bar.controller.query = text
            placeholderText: Texts.searchPlaceholder
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            color: "white"
            font.pixelSize: 20
            font.bold: true
            background: null
            leftPadding: 0
            rightPadding: 0
        }

        BusyIndicator {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.controller.isSearching
            running: visible
            width: 24
            height: 24
        }

        AbstractButton {
            id: clear
            objectName: "searchClearButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.typed
            width: 32
            height: 32
            onClicked: bar.controller.clearQuery()
            background: Rectangle {
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.07)
            }
            contentItem: SymbolIcon {
                name: "xmark"
                size: 13
                color: Qt.rgba(1, 1, 1, 0.62)
            }
        }
    }
}
