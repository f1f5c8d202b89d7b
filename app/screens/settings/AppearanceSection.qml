import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

// Theme, accent palette and interface language.
ColumnLayout {
    id: section

    required property SettingsController controller

    spacing: 22

    SGroupCard {
        title: Texts.theme
        subtitle: Texts.themeSectionDescription

        Item {
            Layout.fillWidth: true
            implicitHeight: themes.implicitHeight + 26
            SRowHairline {}
            RowLayout {
                id: themes
                x: 22
                y: 8
                spacing: 12
                Repeater {
                    model: [
                        { kind: "light", mode: "light", textKey: "themeLight" },
                        { kind: "dark", mode: "dark", textKey: "themeDark" },
                        { kind: "auto", mode: "system", textKey: "themeSystem" }
                    ]
                    delegate: SThemeCard {
                        required property var modelData
                        objectName: "theme_" + modelData.mode
                        kind: modelData.kind
                        label: Texts[modelData.textKey]
                        isOn: section.controller.themeMode === modelData.mode
                        onClicked: section.controller.chooseTheme(modelData.mode)
                    }
                }
            }
        }
    }

    SGroupCard {
        title: Texts.colorLanguage

        SBlockRow {
            label: Texts.accentColor
            sub: Texts.accentColorDescription

            Flow {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: ["violet", "blue", "cyan", "green", "orange", "red", "pink", "yellow"]
                    delegate: PaletteSwatch {
                        required property string modelData
                        objectName: "palette_" + modelData
                        paletteName: modelData
                        isOn: section.controller.palette === modelData
                        onClicked: section.controller.choosePalette(modelData)
                    }
                }
            }
        }

        SRow {
            label: Texts.appLanguageRow

            SSegmented {
                objectName: "languagePicker"
                options: [{ value: "tr", label: "Türkçe" }, { value: "en", label: "English" }]
                selection: section.controller.language
                onChosen: value => section.controller.chooseLanguage(value)
            }
        }
    }
}
