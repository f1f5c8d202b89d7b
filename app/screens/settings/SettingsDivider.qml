import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Settings

Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Colors.settingsCardDivider
}
