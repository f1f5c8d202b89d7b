import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Lists

// The panel in which a list gets its name, note, icon and colour. Works on
// the controller's draft; Save and Cancel go back to the presenter.
ListsPanel {
    id: editor

    required property MacListEditorModel draft

    ListsPanelHeader {
        symbol: editor.draft.icon
        accent: editor.draft.accent
        title: editor.draft.name !== "" ? editor.draft.name : Texts.newList
        subtitle: Texts.collectionSettings
        onCloseClicked: editor.draft.cancel()
    }

    ColumnLayout {
        x: 26
        width: parent.width - 52
        spacing: 18

        ListsField {
            objectName: "listEditorName"
            Layout.fillWidth: true
            label: Texts.listName
            placeholder: Texts.listNamePlaceholder
            value: editor.draft.name
            onEdited: (text) => editor.draft.name = text
        }
        ListsField {
            objectName: "listEditorNote"
            Layout.fillWidth: true
            label: Texts.note
            placeholder: Texts.listNotePlaceholder
            value: editor.draft.note
            onEdited: (text) => editor.draft.note = text
        }
        Text {
            objectName: "listEditorLimit"
            Layout.fillWidth: true
            visible: editor.draft.limitReached
            text: Texts.listTextTooLong
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Colors.listsTextSecondary
        }
        ColumnLayout {
            spacing: 9
            ListsCaption { text: Texts.listIconCaption }
            Row {
                spacing: 8
                Repeater {
                    model: editor.draft.icons
                    MouseArea {
                        required property string modelData
                        readonly property bool selected: editor.draft.icon === modelData
                        width: 38
                        height: 36
                        cursorShape: Qt.PointingHandCursor
                        onClicked: editor.draft.icon = modelData
                        Rectangle {
                            anchors.fill: parent
                            radius: 9
                            color: parent.selected ? editor.draft.accent : Qt.rgba(1, 1, 1, 0.06)
                        }
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: parent.modelData
                            size: 15
                            font.weight: Font.Bold
                            color: parent.selected ? "#05070B" : Colors.listsTextPrimary
                        }
                    }
                }
            }
        }
        ColumnLayout {
            spacing: 9
            Layout.bottomMargin: 24
            ListsCaption { text: Texts.listColorCaption }
            Row {
                spacing: 8
                Repeater {
                    model: editor.draft.accents
                    MouseArea {
                        required property string modelData
                        readonly property bool selected: editor.draft.accentHex === modelData
                        width: 28
                        height: 28
                        cursorShape: Qt.PointingHandCursor
                        onClicked: editor.draft.accentHex = modelData
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: editor.draft.color(parent.modelData)
                            border.width: parent.selected ? 2 : 1
                            border.color: parent.selected ? Qt.rgba(1, 1, 1, 0.9) : Qt.rgba(1, 1, 1, 0.16)
                        }
                    }
                }
            }
        }
    }

    ListsButtonBand {
        ListsPanelButton {
            objectName: "listEditorCancel"
            text: Texts.cancel
            onClicked: editor.draft.cancel()
        }
        ListsPanelButton {
            objectName: "listEditorSave"
            text: Texts.save
            enabled: editor.draft.canSave
            textColor: "#05070B"
            fill: editor.draft.canSave ? Colors.listsAccent
                                       : Qt.rgba(Colors.listsAccent.r, Colors.listsAccent.g, Colors.listsAccent.b, 0.35)
            onClicked: editor.draft.save()
        }
    }
}
