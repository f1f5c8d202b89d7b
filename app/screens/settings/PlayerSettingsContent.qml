import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// Engine, automatic fallback, engine badge, buffer level and auto play.
ColumnLayout {
    id: content

    required property SettingsController controller
    readonly property SettingsValues values: controller.values
    readonly property bool tr: controller.turkish

    Layout.fillWidth: true
    spacing: 0

    SBlockRow {
        label: content.tr ? "Oynatıcı motoru" : "Player engine"
        sub: content.tr ? "Otomatik: stream tipine göre en uygun motoru seçer (önerilen)"
                        : "Auto picks the best engine per stream (recommended)"
        icon: "wand.and.rays"
        SSegmented {
            objectName: "enginePicker"
            options: [
                { value: "auto", label: content.tr ? "Otomatik" : "Auto" },
                { value: "avplayer", label: Texts.playerEngineAVPlayer },
                { value: "vlc", label: "VLC" },
                { value: "mpv", label: "MPV" }
            ]
            selection: content.values.playerEngine
            onChosen: value => content.values.playerEngine = value
        }
    }
    SRow {
        label: content.tr ? "Otomatik motor değiştirme" : "Auto-fallback to next engine"
        sub: content.tr ? "Bir motor stream'i açamazsa otomatik olarak sonraki motor denenir"
                        : "If the active engine can't play the stream, try the next one"
        icon: "arrow.triangle.2.circlepath"
        SToggle {
            objectName: "fallbackToggle"
            checked: content.values.autoFallbackEnabled
            onToggled: value => content.values.autoFallbackEnabled = value
        }
    }
    SRow {
        label: content.tr ? "Motor rozeti göster" : "Show engine badge"
        sub: content.tr ? "Player içinde aktif motoru gösteren küçük etiket"
                        : "Small chip in the player chrome showing the active engine"
        icon: "tag"
        SToggle {
            objectName: "badgeToggle"
            checked: content.values.showEngineBadge
            onToggled: value => content.values.showEngineBadge = value
        }
    }
    SBlockRow {
        label: Texts.bufferLevel
        sub: Texts.bufferDescription
        icon: "speedometer"
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: SubtitleStyle.bufferLevels
                delegate: BufferLevelButton {
                    required property string modelData
                    objectName: "buffer_" + modelData
                    level: modelData
                    isSelected: content.values.bufferLevel === modelData
                    onClicked: content.controller.selectBufferLevel(modelData)
                }
            }
        }
    }
    SRow {
        label: Texts.autoPlay
        sub: Texts.autoPlayDescription
        icon: "play.circle"
        SToggle {
            objectName: "autoPlayToggle"
            checked: content.values.autoPlay
            onToggled: value => content.values.autoPlay = value
        }
    }
}
