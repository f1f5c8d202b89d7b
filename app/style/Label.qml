import QtQuick
import QtQuick.Templates as T
import ZumliTV.Kit

T.Label {
    color: Colors.themeTextPrimary
    linkColor: Colors.accent500
    font.pixelSize: 13
}
