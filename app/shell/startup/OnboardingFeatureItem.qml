import QtQuick
import ZumliTV.Kit

// One feature of the onboarding: symbol, title and subtitle.
Column {
    property string symbol
    property string title
    property string subtitle
    property color accent

    spacing: 6

    SymbolIcon {
        name: parent.symbol
        size: 24
        color: parent.accent
        font.weight: Font.Medium
    }
    Text {
        text: parent.title
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Text {
        text: parent.subtitle
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 12
    }
}
