import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Services

// One saved playlist in the dashboard's list: type tile, name with the
// active badge and type, address, three counts, the last sync and the
// actions (activate on inactive rows; edit and delete in the menu).
Rectangle {
    id: row

    required property string name
    required property bool isM3U
    required property string detailText
    required property bool isActive
    required property bool hasCounts
    required property string channelCountText
    required property string movieCountText
    required property string seriesCountText
    required property string lastSyncText
    // The menu button's name: one per row where several rows are driven.
    property string menuButtonName: "rowMenuButton"
    signal activateClicked()
    signal editClicked()
    signal deleteClicked()

    readonly property color typeColor: isM3U ? Colors.dashboardViolet : Colors.dashboardCyan

    implicitHeight: 74
    radius: 12
    color: isActive ? Colors.dashboardActiveRowFill : Colors.dashboardRowFill
    border.width: 1
    border.color: isActive ? Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.4)
                           : Colors.dashboardHairline

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 18

        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: Qt.rgba(row.typeColor.r, row.typeColor.g, row.typeColor.b, 0.14)
            border.width: 1
            border.color: Qt.rgba(row.typeColor.r, row.typeColor.g, row.typeColor.b, 0.35)
            SymbolIcon {
                anchors.centerIn: parent
                name: row.isM3U ? "list.bullet" : "server.rack"
                size: 16
                color: row.typeColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Row {
                id: firstLine
                Layout.fillWidth: true
                spacing: 9
                Text {
                    objectName: "playlistRowName"
                    // The name takes what the badge and the type leave.
                    width: Math.min(implicitWidth, firstLine.width - activeBadge.width - typeLabel.width - 18)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.name
                    font.pixelSize: 15
                    font.bold: true
                    color: Colors.dashboardTextPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: activeBadge
                    visible: row.isActive
                    width: visible ? badge.implicitWidth + 14 : 0
                    height: badge.implicitHeight + 6
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 4
                    color: Colors.dashboardCyan
                    Row {
                        id: badge
                        anchors.centerIn: parent
                        spacing: 5
                        Rectangle { width: 5; height: 5; radius: 2.5; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: Texts.activeCaption
                            font.pixelSize: 9
                            font.weight: Font.Black
                            color: "white"
                        }
                    }
                }
                Text {
                    id: typeLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: "· " + (row.isM3U ? "M3U" : "XTREAM")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    font.family: "monospace"
                    color: Colors.dashboardTextMuted
                }
            }
            Text {
                Layout.fillWidth: true
                text: row.detailText
                font.pixelSize: 12
                font.weight: Font.Medium
                font.family: "monospace"
                color: Colors.dashboardTextSecondary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }

        Row {
            spacing: 10
            DashboardRowCount { value: row.channelCountText; present: row.hasCounts; label: Texts.channelsCaption }
            DashboardRowCount { value: row.movieCountText; present: row.hasCounts; label: Texts.moviesCaption }
            DashboardRowCount { value: row.seriesCountText; present: row.hasCounts; label: Texts.seriesLabel }
        }

        Column {
            Layout.preferredWidth: 92
            spacing: 3
            Text {
                anchors.right: parent.right
                text: Texts.sync
                font.pixelSize: 10
                font.bold: true
                font.family: "monospace"
                color: Colors.dashboardTextMuted
            }
            Text {
                anchors.right: parent.right
                text: row.lastSyncText
                font.pixelSize: 11
                font.weight: Font.Medium
                font.family: "monospace"
                color: Colors.dashboardTextSecondary
            }
        }

        Item {
            Layout.preferredWidth: 138
            implicitHeight: 31
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    objectName: "activateButton"
                    visible: !row.isActive
                    width: activateLabel.implicitWidth + 24
                    height: 30
                    radius: 8
                    color: Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.12)
                    border.width: 1
                    border.color: Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.35)
                    Text {
                        id: activateLabel
                        anchors.centerIn: parent
                        text: Texts.activate
                        font.pixelSize: 12
                        font.bold: true
                        color: Colors.dashboardCyan
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: row.activateClicked()
                    }
                }
                Rectangle {
                    objectName: row.menuButtonName
                    width: 31
                    height: 31
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.035)
                    border.width: 1
                    border.color: Colors.dashboardHairline
                    SymbolIcon {
                        anchors.centerIn: parent
                        name: "ellipsis"
                        size: 14
                        color: Colors.dashboardTextSecondary
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        // Under the button, its right edge on the button's,
                        // wherever on the button the click fell.
                        onClicked: menu.popup(parent, parent.width - menu.width, parent.height + 4)
                    }
                    Menu {
                        id: menu
                        objectName: "rowMenu"
                        Repeater {
                            model: PlaylistRowMenuModel { language: LocalizationManager.language }
                            MenuItem {
                                required property var model
                                objectName: "rowMenu_" + model.action
                                text: model.title
                                destructive: model.destructive
                                onTriggered: model.action === "delete" ? row.deleteClicked() : row.editClicked()
                            }
                        }
                    }
                }
            }
        }
    }
}
