import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home

// The hero of the dashboard: sync badge, the active playlist's name and
// source, and its three counts, with the signal ornament at the corner.
Item {
    id: hero

    required property HomeDashboardController controller
    property bool presented: false

    implicitHeight: column.implicitHeight
    opacity: presented ? 1 : 0
    transform: EntranceRise { objectName: "heroRise"; revealed: hero.presented; distance: 18; response: 0.72; dampingFraction: 0.86 }
    Behavior on opacity { SpringMotion { response: 0.72; dampingFraction: 0.86 } }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 28

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 18
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: badge.implicitWidth + 28
                implicitHeight: badge.implicitHeight + 14
                radius: height / 2
                color: Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.12)
                border.width: 1
                border.color: Qt.rgba(Colors.dashboardCyan.r, Colors.dashboardCyan.g, Colors.dashboardCyan.b, 0.35)
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 10
                    PlaylistPulseDot { anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "syncBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        text: hero.controller.syncBadgeText
                        font.pixelSize: 11
                        font.bold: true
                        font.family: "monospace"
                        font.letterSpacing: 1.2
                        color: Colors.dashboardCyan
                    }
                }
            }
            Text {
                objectName: "heroName"
                Layout.fillWidth: true
                text: hero.controller.shownName
                font.pixelSize: 78
                font.weight: Font.Black
                color: Colors.dashboardTextPrimary
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 43
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "heroSource"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 760
                text: hero.controller.shownSourceLine
                font.pixelSize: 13
                font.weight: Font.Medium
                font.family: "monospace"
                color: Colors.dashboardTextSecondary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            PlaylistHeroStatCard {
                icon: "tv"
                title: Texts.channelsCaption
                valueText: hero.controller.channelCountText
                accent: Colors.dashboardCyan
                delay: 0
            }
            PlaylistHeroStatCard {
                icon: "movieclapper"
                title: Texts.moviesCaption
                valueText: hero.controller.movieCountText
                accent: Colors.dashboardAmber
                delay: 0.06
            }
            PlaylistHeroStatCard {
                icon: "books.vertical"
                title: Texts.seriesLabel
                valueText: hero.controller.seriesCountText
                accent: Colors.dashboardGold
                delay: 0.12
            }
        }
    }

    PlaylistHeroSignal {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6
        anchors.rightMargin: -26
    }
}
