import QtQuick
import ZumliTV.Kit
import ZumliTV.Platform
import ZumliTV.Shell

// The main window. Its content is the root view: the start-up gates when
// their module provides them (ZumliTV.Startup, RootContentView.qml), else
// the main navigation at once.
Window {
    id: window
    width: 1280
    height: 800
    minimumWidth: 900
    minimumHeight: 600
    visible: true
    title: "ZumliTV"
    color: Colors.shellBackground

    // Full screen of the main window; the players toggle it and follow its
    // notices.
    property WindowFullScreen fullScreen: WindowFullScreen { window: window }

    Loader {
        id: root
        objectName: "rootView"
        anchors.fill: parent
        source: ShellRoutes.rootUrl
        focus: true
    }
}
