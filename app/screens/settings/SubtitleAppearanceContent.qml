import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// Size, colours, opacity, bold and outline of the subtitles, with a live
// preview. Every choice is stored at once.
ColumnLayout {
    id: content

    required property SettingsController controller
    readonly property SettingsValues values: controller.values
    readonly property string language: LocalizationManager.language

    Layout.fillWidth: true
    Layout.leftMargin: 22
    Layout.rightMargin: 22
    Layout.topMargin: 4
    Layout.bottomMargin: 20
    spacing: 16

    // When the changes take effect.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: note.implicitHeight + 16
        radius: 8
        color: Qt.rgba(Colors.accent500.r, Colors.accent500.g, Colors.accent500.b, 0.1)
        ColumnLayout {
            id: note
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 4
            RowLayout {
                spacing: 8
                SymbolIcon { name: "info.circle"; size: 13; color: Colors.accent500 }
                Text {
                    text: Texts.vlcLimits
                    color: Colors.settingsCardTextMuted
                    font.pixelSize: 12
                    font.bold: true
                }
            }
            Text {
                Layout.fillWidth: true
                text: Texts.subtitleChangesApplyNextVideo
                color: Colors.settingsCardTextMuted
                opacity: 0.8
                font.pixelSize: 11
                wrapMode: Text.Wrap
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SubtitleSettingRow { icon: "textformat.size"; label: Texts.fontSize }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: SubtitleStyle.fontSizes
                delegate: SubtitleSizeButton {
                    required property string modelData
                    objectName: "size_" + modelData
                    size: modelData
                    isSelected: content.values.fontSize === modelData
                    onClicked: content.values.fontSize = modelData
                }
            }
        }
    }

    SettingsDivider {}

    SubtitleSettingRow {
        icon: "paintpalette"
        label: Texts.textColor
        SettingsMenuChip {
            objectName: "textColorMenu"
            entries: SubtitleStyle.textColors
            current: content.values.textColor
            swatches: true
            labelOf: value => SubtitleStyle.colorName(value, content.language)
            colorOf: value => SubtitleStyle.drawnColor(value)
            onChosen: value => content.values.textColor = value
        }
    }

    SettingsDivider {}

    SubtitleSettingRow {
        icon: "rectangle.fill"
        label: Texts.background
        SettingsMenuChip {
            objectName: "backgroundMenu"
            entries: SubtitleStyle.backgroundColors
            current: content.values.backgroundColor
            labelOf: value => SubtitleStyle.colorName(value, content.language)
            onChosen: value => content.values.backgroundColor = value
        }
    }
    SubtitleSettingRow {
        visible: content.values.backgroundColor !== "transparent"
        icon: "circle.lefthalf.filled"
        label: Texts.backgroundOpacity
        Slider {
            objectName: "opacitySlider"
            Layout.preferredWidth: 120
            tint: Colors.accent500
            from: 0.1
            to: 1.0
            stepSize: 0.1
            snapMode: Slider.SnapAlways
            value: content.values.backgroundOpacity
            onMoved: content.values.backgroundOpacity = value
        }
        Text {
            Layout.preferredWidth: 40
            text: SubtitleStyle.percentText(content.values.backgroundOpacity)
            color: Colors.settingsCardText
            font.pixelSize: 12
        }
    }

    SettingsDivider {}

    RowLayout {
        Layout.fillWidth: true
        spacing: 24
        // The two halves share the row equally, whatever their labels.
        SettingsToggleRow {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            title: Texts.bold
            icon: "bold"
            toggleName: "boldToggle"
            checked: content.values.bold
            onToggled: value => content.values.bold = value
        }
        SettingsToggleRow {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            title: Texts.outline
            icon: "square.dashed"
            toggleName: "outlineToggle"
            checked: content.values.outline
            onToggled: value => content.values.outline = value
        }
    }
    SubtitleSettingRow {
        visible: content.values.outline
        icon: "square.dashed"
        label: Texts.outlineColor
        SettingsMenuChip {
            objectName: "outlineMenu"
            entries: SubtitleStyle.outlineColors
            current: content.values.outlineColor
            labelOf: value => SubtitleStyle.colorName(value, content.language)
            onChosen: value => content.values.outlineColor = value
        }
    }

    SettingsDivider {}

    SubtitlePreview { values: content.values }
}
