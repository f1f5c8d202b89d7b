import QtQuick
import QtQuick.Controls

// A help text shown after a short rest of the pointer.
ToolTip {
    delay: 600
}
