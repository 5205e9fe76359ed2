import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// A one-line field of the template outline (a section title or an item):
// Enter emits enterPressed(); Backspace in an empty field emits
// backspaceOnEmpty() instead of doing nothing. The accessible name is the
// given name, else the placeholder.
T.TextField {
    id: root
    property string accessibleName
    property bool heading: false
    signal enterPressed()
    signal backspaceOnEmpty()

    implicitHeight: root.heading ? 40 : 36
    leftPadding: 10
    rightPadding: 10
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.text
    selectionColor: Theme.accentSoft
    selectedTextColor: Theme.text
    placeholderTextColor: Theme.tertiaryText
    font.family: Theme.fontFamily
    font.pixelSize: root.heading ? 16 : 15
    font.weight: root.heading ? Font.DemiBold : Font.Normal
    Accessible.name: root.accessibleName.length > 0 ? root.accessibleName : root.placeholderText

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            root.enterPressed()
        } else if (event.key === Qt.Key_Backspace && root.text.length === 0 && !root.preeditText) {
            event.accepted = true
            root.backspaceOnEmpty()
        }
    }

    background: Rectangle {
        radius: 8
        color: root.activeFocus ? Theme.field : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: Theme.accent
    }

    Text {
        textFormat: Text.PlainText
        x: root.leftPadding
        width: root.width - root.leftPadding - root.rightPadding
        height: root.height
        verticalAlignment: Text.AlignVCenter
        visible: root.text.length === 0 && !root.preeditText
        text: root.placeholderText
        color: root.placeholderTextColor
        font: root.font
        elide: Text.ElideRight
    }
}
