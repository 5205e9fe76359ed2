import QtQuick
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// "Skip to content": the first stop of the Tab key, shown only while it has
// the focus; it moves the focus to the main area.
T.Button {
    id: root
    signal activated()
    text: "Skip to content"
    activeFocusOnTab: true
    focusPolicy: Qt.TabFocus
    opacity: root.activeFocus ? 1 : 0
    implicitWidth: label.implicitWidth + 28
    implicitHeight: 36
    Accessible.name: root.text
    onClicked: root.activated()
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()

    contentItem: Text {
        id: label
        textFormat: Text.PlainText
        text: root.text
        color: Theme.onAccent
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 10
        color: Theme.accent
    }
}
