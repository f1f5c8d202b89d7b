import QtQuick
import ZumliTV.Kit

// A number whose digits have equal widths and roll from the old number to
// the new one when `text` changes: every place (counted from the right) is a
// strip of the ten digits that springs to its new digit; other characters
// (group separators, a dash) stand as they are. Shrinks its font down to
// `minimumScale` when its width is short.
Item {
    id: number

    property string text
    property real pixelSize: 48
    property int weight: Font.Black
    property color color: "white"
    property real minimumScale: 0.65
    property real response: 0.55
    property real dampingFraction: 0.82

    // The width the text takes at full size, and the size it is drawn at.
    readonly property real naturalWidth: {
        let total = 0
        for (let place = 0; place < number.text.length; ++place) {
            total += RollingDigits.digitAt(number.text, place) >= 0
                    ? fullMetrics.digitWidth
                    : fullMetrics.advanceWidth(RollingDigits.characterAt(number.text, place))
        }
        return total
    }
    readonly property real fontScale: width > 0 && naturalWidth > width
                                      ? Math.max(minimumScale, width / naturalWidth) : 1
    readonly property alias contentWidth: places.width

    implicitWidth: naturalWidth
    implicitHeight: metrics.height

    FontMetrics {
        id: fullMetrics
        readonly property real digitWidth: Math.max(...[0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map(d => advanceWidth(String(d))))
        font.pixelSize: number.pixelSize
        font.weight: number.weight
    }
    FontMetrics {
        id: metrics
        // advanceWidth() is a call that no binding follows: naming the font
        // measures again at each new size.
        readonly property real digitWidth: {
            font.pixelSize
            return Math.max(...[0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map(d => advanceWidth(String(d))))
        }
        font.pixelSize: number.pixelSize * number.fontScale
        font.weight: number.weight
    }

    // Places from the right: the units first, so a place keeps its strip
    // while the number grows or shrinks at the left.
    Row {
        id: places
        objectName: "rollingNumberPlaces"
        anchors.verticalCenter: parent.verticalCenter
        layoutDirection: Qt.RightToLeft
        Repeater {
            model: RollingDigits.placeCount
            delegate: Item {
                id: place
                required property int index
                readonly property string character: RollingDigits.characterAt(number.text, index)
                readonly property int digit: RollingDigits.digitAt(number.text, index)
                objectName: "rollingPlace"
                visible: character.length > 0
                width: digit >= 0 ? metrics.digitWidth : (metrics.font.pixelSize, metrics.advanceWidth(character))
                height: metrics.height
                clip: true
                Column {
                    id: strip
                    objectName: "rollingStrip"
                    visible: place.digit >= 0
                    // A place that held no digit shows its new one at once.
                    y: -Math.max(0, place.digit) * metrics.height
                    Behavior on y {
                        enabled: place.digit >= 0
                        SpringMotion { response: number.response; dampingFraction: number.dampingFraction }
                    }
                    Repeater {
                        model: 10
                        Text {
                            required property int index
                            width: place.width
                            height: metrics.height
                            horizontalAlignment: Text.AlignHCenter
                            text: index
                            font: metrics.font
                            color: number.color
                        }
                    }
                }
                Text {
                    visible: place.digit < 0
                    text: place.character
                    font: metrics.font
                    color: number.color
                }
            }
        }
    }
}
