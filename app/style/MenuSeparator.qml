import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.MenuSeparator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    verticalPadding: 5

    contentItem: Rectangle {
        implicitWidth: 160
        implicitHeight: 1
        color: Colors.themeDivider
    }
}
