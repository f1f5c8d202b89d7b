import QtQuick
import ZumliTV.Kit
import ZumliTV.Home

// The person page's near-black backdrop with two soft glows.
Rectangle {
    color: Colors.personBase
    clip: true

    PersonGlow {
        glowColor: Colors.personGlowCyan
        glowOpacity: 0.14
        x: parent.width / 2 - reach - 220
        y: parent.height / 2 - reach - 260
    }
    PersonGlow {
        glowColor: Colors.personGlowViolet
        glowOpacity: 0.12
        x: parent.width / 2 - reach + 260
        y: parent.height / 2 - reach + 320
    }
}
