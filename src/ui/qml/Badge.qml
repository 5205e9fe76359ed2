import QtQuick
import Quillor.Core

// A small pill with a count or a short word.
Rectangle {
    id: root
    property alias text: label.text
    property color tint: Theme.accent
    property bool strong: false
    // The word struck through (a status that no longer holds).
    property bool struck: false
    implicitWidth: Math.max(20, label.implicitWidth + 12)
    implicitHeight: 20
    radius: 10
    color: root.strong ? root.tint : Qt.rgba(root.tint.r, root.tint.g, root.tint.b, Theme.dark ? 0.28 : 0.14)

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: root.strong ? Theme.textOn(root.tint) : (Theme.dark ? Qt.lighter(root.tint, 1.3) : root.tint)
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.strikeout: root.struck
    }
}
