import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// The playlist's cached data with its update button, the refresh interval
// and the clear and reset rows.
SGroupCard {
    id: section

    required property SettingsController controller
    readonly property PlaylistDataCard playlistCard: controller.playlistData
    readonly property bool tr: controller.turkish

    title: Texts.storageAndData
    subtitle: Texts.storageSectionDescription
    Component.onCompleted: playlistCard.loadCacheInfo()

    Item {
        Layout.fillWidth: true
        implicitHeight: dataRow.implicitHeight + 28
        SRowHairline {}
        RowLayout {
            id: dataRow
            anchors.fill: parent
            anchors.leftMargin: 22
            anchors.rightMargin: 22
            anchors.topMargin: 14
            anchors.bottomMargin: 14
            spacing: 8
            SymbolIcon { Layout.preferredWidth: 24; name: "list.bullet.rectangle"; size: 15; color: Colors.settingsCardTextMuted }
            // The texts take the room the icon and the button leave, so the
            // button sits at the row's end.
            ColumnLayout {
                objectName: "playlistDataTexts"
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: Texts.playlistData
                    color: Colors.settingsCardText
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "cacheCounts"
                    Layout.fillWidth: true
                    text: section.playlistCard.countsText
                    color: Colors.settingsCardTextMuted
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    visible: section.playlistCard.hasLastUpdate
                    text: section.playlistCard.lastUpdateText
                    color: Colors.settingsCardTextMuted
                    opacity: 0.7
                    font.pixelSize: 10
                    font.weight: Font.Medium
                }
            }
            Rectangle {
                objectName: "updatePlaylistButton"
                implicitWidth: updateLine.implicitWidth + 16
                implicitHeight: updateLine.implicitHeight + 12
                radius: 8
                color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.15)
                opacity: section.playlistCard.isRefreshing ? 0.6 : 1
                RowLayout {
                    id: updateLine
                    anchors.centerIn: parent
                    spacing: 4
                    BusyIndicator {
                        visible: section.playlistCard.isRefreshing
                        running: visible
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                    }
                    SymbolIcon {
                        visible: !section.playlistCard.isRefreshing
                        name: "arrow.clockwise"
                        size: 12
                        color: Colors.accent500
                    }
                    Text { text: Texts.update; color: Colors.accent500; font.pixelSize: 12 }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !section.playlistCard.isRefreshing
                    cursorShape: Qt.PointingHandCursor
                    onClicked: section.playlistCard.updatePlaylistData()
                }
            }
        }
    }

    SRow {
        label: Texts.refreshInterval
        icon: "arrow.triangle.2.circlepath"
        SettingsMenuChip {
            objectName: "intervalMenu"
            entries: SubtitleStyle.refreshIntervals
            current: section.controller.values.autoRefreshInterval
            labelOf: value => SubtitleStyle.refreshIntervalName(value, LocalizationManager.language)
            ink: Colors.settingsAccent
            fill: Qt.rgba(1, 1, 1, 0.05)
            onChosen: value => section.controller.values.autoRefreshInterval = value
        }
    }
    SRow {
        label: Texts.watchHistory
        sub: section.controller.watchHistoryText
        icon: "clock.arrow.circlepath"
        SGhostButton {
            objectName: "clearHistoryButton"
            title: Texts["delete"]
            danger: true
            onClicked: section.controller.requestAlert("clearHistory")
        }
    }
    SRow {
        label: Texts.favorites
        sub: section.controller.favoritesText
        icon: "heart"
        SGhostButton {
            objectName: "clearFavoritesButton"
            title: Texts["delete"]
            danger: true
            onClicked: section.controller.requestAlert("clearFavorites")
        }
    }
    SRow {
        label: Texts.cache
        sub: Texts.cacheDescription
        icon: "internaldrive"
        SGhostButton {
            objectName: "clearCacheButton"
            title: Texts["delete"]
            danger: true
            onClicked: section.controller.requestAlert("clearCache")
        }
    }
    SRow {
        label: Texts.resetAllSettings
        icon: "arrow.counterclockwise"
        SGhostButton {
            objectName: "resetSettingsButton"
            title: Texts.resetAction
            danger: true
            onClicked: section.controller.requestAlert("resetSettings")
        }
    }
}
