import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// The round completion box of tasks and subtasks. Clicking emits clicked();
// the owner changes `checked` through its store. A tint colours the ring
// (a task's priority).
T.AbstractButton {
    id: root
    property color tint: Theme.tertiaryText
    property real size: 22
    checkable: false
    implicitWidth: root.size + 8
    implicitHeight: root.size + 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.checked

    readonly property color fillColor: root.tint === Theme.tertiaryText ? Theme.accent : root.tint

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: root.size
            height: root.size
            radius: root.size / 2
            color: root.checked ? root.fillColor : (root.hovered ? Qt.rgba(root.fillColor.r, root.fillColor.g, root.fillColor.b, 0.12) : "transparent")
            border.width: root.checked ? 0 : 1.6
            border.color: root.tint
            Icon {
                anchors.centerIn: parent
                visible: root.checked || root.hovered
                name: "check"
                size: root.size * 0.62
                color: root.checked ? Theme.textOn(root.fillColor) : root.fillColor
            }
        }
    }
    background: Rectangle {
        radius: width / 2
        color: "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
