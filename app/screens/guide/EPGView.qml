import QtQuick
import ZumliTV.Kit
import ZumliTV.Guide
import ZumliTV.Services
import ZumliTV.Shell

// The programme guide: categories on the left; title, search and day
// stepper above a grid of channels against the 24 hours of the chosen day;
// the chosen programme in a panel at the bottom.
Item {
    id: screen

    property var navigation
    property bool didReveal: false

    readonly property EPGScreenController controller: EPGScreenController {
        navigation: screen.navigation ?? null
    }
    readonly property real sidebarWidth: Math.min(Math.max(0.22 * width, 270), 320)

    clip: true
    // The appearance step (categories, the first rows) waits for the
    // screen's first frame, so that the frame is not held up by it.
    Component.onCompleted: firstFrame.arm()
    NextFrameWatch {
        id: firstFrame
        window: screen.Window.window
        onFrameShown: {
            screen.controller.appear()
            screen.didReveal = true
        }
    }

    EPGBackground { anchors.fill: parent }

    Row {
        id: mainRow
        // Room for the detail panel below; only this padding animates, so
        // the row follows the window's size at once.
        property real bottomPadding: screen.controller.hasSelection ? 178 : 96
        width: parent.width
        height: parent.height - bottomPadding
        opacity: screen.didReveal ? 1 : 0
        transform: EntranceRise { objectName: "guideRise"; revealed: screen.didReveal }
        Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.88 } }
        Behavior on bottomPadding { SpringMotion { response: 0.34; dampingFraction: 0.86 } }

        EPGSidebar {
            width: screen.sidebarWidth
            height: parent.height
            controller: screen.controller
        }
        Rectangle {
            width: 1
            height: parent.height
            color: EPGPalette.hairline
        }
        Item {
            id: mainColumn
            width: parent.width - screen.sidebarWidth - 1
            height: parent.height

            EPGHeader {
                id: header
                width: parent.width
                controller: screen.controller
            }

            Item {
                objectName: "guideContent"
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                EPGTimelineGrid {
                    anchors.fill: parent
                    anchors.leftMargin: 28
                    anchors.rightMargin: 28
                    anchors.bottomMargin: 24
                    visible: screen.controller.contentState === EPGScreenController.Grid
                    controller: screen.controller
                }

                EPGStatePanel {
                    objectName: "statePanel"
                    anchors.fill: parent
                    visible: screen.controller.contentState !== EPGScreenController.Grid
                    icon: screen.controller.stateIcon
                    title: screen.controller.stateTitle
                    message: screen.controller.stateMessage
                    isLoading: screen.controller.contentState === EPGScreenController.Loading
                    action: screen.controller.contentState === EPGScreenController.Error ? retryButton : null
                }
            }
        }
    }

    Component {
        id: retryButton
        EPGAccentButton {
            objectName: "retry"
            label: Texts.retry
            labelColor: EPGPalette.canvas
            verticalPadding: 0
            implicitHeight: 38
            onClicked: screen.controller.retry()
        }
    }

    EPGDetailPanel {
        objectName: "detailPanel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        y: screen.controller.hasSelection ? parent.height - 96 - height : parent.height
        opacity: screen.controller.hasSelection ? 1 : 0
        visible: opacity > 0
        controller: screen.controller
        Behavior on y { SpringMotion { response: 0.34; dampingFraction: 0.86 } }
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
