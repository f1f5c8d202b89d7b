import QtQuick
import ZumliTV.Kit

// The rise of a screen's content the first time it comes on screen: held
// `distance` low until `revealed`, then sprung into place. Pair it with the
// same spring on the item's opacity:
//     opacity: revealed ? 1 : 0
//     transform: EntranceRise { revealed: screen.didReveal }
//     Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.88 } }
Translate {
    id: rise

    property bool revealed: false
    property real distance: 14
    property real response: 0.55
    property real dampingFraction: 0.88

    y: revealed ? 0 : distance
    Behavior on y {
        SpringMotion { response: rise.response; dampingFraction: rise.dampingFraction }
    }
}
