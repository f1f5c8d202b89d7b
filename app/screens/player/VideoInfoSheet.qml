import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Player
import ZumliTV.Services

// The libvlc engine's technical values of the stream, 400 × 450, read
// afresh every second while open.
Popup {
    id: sheet

    // A player controller: its `tracks`, its sheet flags and, for the
    // track sheet, openOnlineSubtitleSearch() (film and episode players).
    required property QtObject controller
    property var rows: []

    function reload() { rows = controller.tracks.videoInfoRows() }

    objectName: "videoInfoSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    height: 450
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: reload()
    onClosed: controller.showVideoInfo = false
    background: Rectangle { color: Colors.playerSheet; radius: 10 }

    // Values written in words ("Medium", "Orta") follow a switch of the
    // interface language at once, not at the next reading.
    Connections {
        target: LocalizationManager
        enabled: sheet.visible
        function onCurrentLanguageChanged() { sheet.reload() }
    }

    Timer {
        interval: 1000
        repeat: true
        running: sheet.visible
        onTriggered: sheet.reload()
    }

    contentItem: ColumnLayout {
        spacing: 0
        PlayerSheetHeader {
            Layout.fillWidth: true
            title: Texts.videoInfo
            onCloseClicked: sheet.close()
        }
        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                x: 12
                width: scroll.availableWidth - 24
                spacing: 12
                Item { Layout.preferredHeight: 0 }
                Repeater {
                    model: sheet.rows
                    VideoInfoRow {
                        required property var modelData
                        Layout.fillWidth: true
                        symbol: modelData.symbol
                        label: Texts[modelData.label] !== undefined ? Texts[modelData.label] : modelData.label
                        value: modelData.value
                    }
                }
            }
        }
    }
}
