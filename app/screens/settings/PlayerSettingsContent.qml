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
        label: Texts.playerEngineRow
        sub: Texts.autoEngineDescription
        icon: "wand.and.rays"
        SSegmented {
            objectName: "enginePicker"
            options: [
                { value: "auto", label: Texts.engineAuto },
                { value: "avplayer", label: Texts.playerEngineAVPlayer },
                { value: "vlc", label: "VLC" },
                { value: "mpv", label: "MPV" }
            ]
            selection: content.values.playerEngine
            onChosen: value => content.values.playerEngine = value
        }
    }
    SRow {
        label: Texts.autoFallbackToNextEngine
        sub: Texts.autoFallbackDescription
        icon: "arrow.triangle.2.circlepath"
        SToggle {
            objectName: "fallbackToggle"
            checked: content.values.autoFallbackEnabled
            onToggled: value => content.values.autoFallbackEnabled = value
        }
    }
    SRow {
        label: Texts.showEngineBadge
        sub: Texts.showEngineBadgeDescription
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
