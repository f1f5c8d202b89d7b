import QtQuick
import ZumliTV.Movies
import ZumliTV.Details
import QtQuick.Controls

// The paging footer of the film and series libraries: a small activity
// indicator with room above and below.
Item {
    implicitWidth: indicator.width
    implicitHeight: indicator.height * 0.85 + 36

    BusyIndicator {
        id: indicator
        anchors.centerIn: parent
        scale: 0.85
        running: parent.visible
    }
}
