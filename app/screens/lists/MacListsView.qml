import QtQuick
import QtQuick.Controls
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Lists

// The lists section: the rail of personal lists on the left, the chosen
// list's films, series and channels on the right, and the editor and delete
// panels over everything.
Item {
    id: screen

    property var navigation
    property bool didReveal: false

    readonly property MacListsController controller: MacListsController {
        navigation: screen.navigation ?? null
        turkish: ListsText.tr
    }
    readonly property real railWidth: Math.min(Math.max(0.24 * width, 250), 300)

    clip: true
    Component.onCompleted: {
        controller.appear()
        didReveal = true
    }

    ListsBackground { anchors.fill: parent }

    // The rail, a hairline and the detail side by side, at widths given
    // here: the detail is made across frames, and its arrival must not move
    // the rail.
    Item {
        objectName: "listsMainRow"
        anchors.fill: parent
        opacity: screen.didReveal ? 1 : 0
        transform: EntranceRise { revealed: screen.didReveal }
        Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

        ListsRail {
            id: rail
            width: screen.railWidth
            height: parent.height
            controller: screen.controller
        }
        Rectangle {
            id: hairline
            x: rail.width
            width: 1
            height: parent.height
            color: Colors.listsHairline
        }
        // The detail is made across frames, so showing the section never
        // holds the window up for a long list.
        Loader {
            x: hairline.x + hairline.width
            width: parent.width - x
            height: parent.height
            asynchronous: true
            sourceComponent: ListDetail { controller: screen.controller }
        }
    }

    // Stored list data that could not be read, told once.
    Loader {
        anchors.top: parent.top
        anchors.topMargin: 14
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 40, 640)
        active: screen.controller.showsUnreadableNotice
        sourceComponent: ListsNotice {
            objectName: "listsUnreadableNotice"
            text: Texts.listsPartlyUnreadable
            onDismissed: screen.controller.dismissUnreadableNotice()
        }
    }

    // The editor, over a veil that cancels it.
    Loader {
        anchors.fill: parent
        active: screen.controller.editor !== null
        sourceComponent: Item {
            ListsVeil { onDismissed: screen.controller.closeEditor() }
            MacListEditor {
                anchors.centerIn: parent
                width: 540
                draft: screen.controller.editor
            }
        }
    }

    // The delete confirmation, above the editor.
    Loader {
        anchors.fill: parent
        active: screen.controller.isDeleting
        sourceComponent: Item {
            ListsVeil { onDismissed: screen.controller.cancelDelete() }
            MacListDeleteConfirmation {
                anchors.centerIn: parent
                width: 480
                listName: screen.controller.deletingName
                itemCountText: screen.controller.deletingCountText
                onCancelClicked: screen.controller.cancelDelete()
                onDeleteClicked: screen.controller.confirmDelete()
            }
        }
    }
}
