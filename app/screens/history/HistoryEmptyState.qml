import QtQuick
import QtQuick.Controls
import ZumliTV.Kit

// The centred panel of a per-kind screen without entries (or without a
// match): badge, headline, explanation and a button to the kind's library.
Column {
    id: panel

    property string icon
    property string title
    property string message
    property string actionTitle
    property string actionIcon
    signal action()

    topPadding: 72
    bottomPadding: 72
    spacing: 18

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 70
        height: 70
        radius: 18
        color: Qt.rgba(Colors.historyAccent.r, Colors.historyAccent.g, Colors.historyAccent.b, 0.12)
        SymbolIcon {
            anchors.centerIn: parent
            name: panel.icon
            size: 32
            color: Colors.historyAccent
        }
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        spacing: 7
        Text {
            objectName: "historyEmptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.title
            color: Colors.historyTextPrimary
            font.pixelSize: 24
            font.weight: Font.Black
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(380, implicitWidth, parent.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: panel.message
            color: Colors.historyTextSecondary
            font.pixelSize: 14
            font.weight: Font.Medium
        }
    }
    // The button sits 3 further down than the stack's spacing.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: actionButton.implicitWidth
        height: actionButton.implicitHeight + 3
        AbstractButton {
            id: actionButton
            objectName: "historyEmptyAction"
            y: 3
            implicitWidth: actionRow.implicitWidth + 36
            implicitHeight: 38
            onClicked: panel.action()
            background: Rectangle { radius: 10; color: Colors.historyAccent }
            contentItem: Item {
                Row {
                    id: actionRow
                    anchors.centerIn: parent
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: panel.actionIcon
                        size: 13
                        color: Colors.historyBase
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: panel.actionTitle
                        color: Colors.historyBase
                        font.pixelSize: 13
                        font.bold: true
                    }
                }
            }
        }
    }
}
