import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Colors.themeDivider
}
