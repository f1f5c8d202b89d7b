import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Player

// The online subtitle sheet, 480 × 520. Players open it for what they play:
//     sheet.openForMovie(movie, rememberedTmdbId)
//     sheet.openForEpisode(seriesName, seriesTmdbId, season, episode)
// and take the downloaded file from `subtitleDownloaded(file, label)`; the
// sheet then closes itself. Closing it (Close, Escape, or the player going
// away) ends its work: nothing arrives afterwards.
Popup {
    id: sheet

    readonly property OnlineSubtitleSearchController controller: OnlineSubtitleSearchController {
        onSubtitleDownloaded: (file, label) => sheet.subtitleDownloaded(file, label)
        onIsOpenChanged: if (!isOpen) sheet.close()
    }

    // The calling screen's accent: the chosen language, the results' badges
    // and download marks.
    property color accent: Colors.accent500

    signal subtitleDownloaded(url file, string label)

    function openForMovie(movie, rememberedTmdbId) {
        open()
        controller.openForMovie(movie, rememberedTmdbId)
    }
    function openForEpisode(seriesName, seriesTmdbId, season, episode) {
        open()
        controller.openForEpisode(seriesName, seriesTmdbId, season, episode)
    }

    objectName: "onlineSubtitleSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 520
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    onClosed: controller.close()

    background: Rectangle {
        color: Colors.themeBackground
        radius: 10
        border.width: 1
        border.color: Colors.themeDivider
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            Text {
                text: Texts.searchOnlineSubtitles
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Colors.themeTextPrimary
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "subtitleSheetClose"
                text: Texts.close
                onClicked: sheet.close()
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Colors.themeDivider }

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: chips.height + 20
            contentWidth: chips.width + 28
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                x: 14
                y: 10
                spacing: 8
                Repeater {
                    model: sheet.controller.languages
                    SubtitleLanguageChip {
                        required property var modelData
                        objectName: "subtitleLanguageChip_" + modelData.code
                        label: modelData.label
                        accent: sheet.accent
                        selected: modelData.code === sheet.controller.selectedLanguageCode
                        onClicked: sheet.controller.selectLanguage(modelData.code)
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Colors.themeDivider }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SubtitleSheetMessage {
                anchors.fill: parent
                visible: sheet.controller.state === "loading"
                busy: true
                message: Texts.searchingSubtitles
            }
            SubtitleSheetMessage {
                objectName: "subtitleSheetError"
                anchors.fill: parent
                visible: sheet.controller.state === "error"
                symbol: "exclamationmark.triangle"
                symbolColor: "orange"
                message: sheet.controller.errorMessage
            }
            SubtitleSheetMessage {
                objectName: "subtitleSheetEmpty"
                anchors.fill: parent
                visible: sheet.controller.state === "empty"
                symbol: "captions.bubble"
                message: Texts.noSubtitleFound
            }
            ListView {
                objectName: "subtitleResults"
                anchors.fill: parent
                visible: sheet.controller.state === "list"
                clip: true
                model: sheet.controller.results
                ScrollBar.vertical: ScrollBar {}
                delegate: SubtitleResultRow {
                    objectName: "subtitleResult_" + index
                    width: ListView.view.width
                    downloading: entryId === sheet.controller.downloadingEntryId
                    accent: sheet.accent
                    onClicked: sheet.controller.download(index)
                }
            }
        }
    }
}
