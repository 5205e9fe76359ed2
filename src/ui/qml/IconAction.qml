import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Quillor.Core

// A small square button that shows only an icon; its accessible name (and
// tooltip) says what it does.
T.ToolButton {
    id: root
    property string iconName
    property string name
    property real iconSize: 17
    property color iconColor: Theme.secondaryText
    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: root.name
    C.ToolTip.visible: root.hovered && root.name.length > 0
    C.ToolTip.text: root.name
    C.ToolTip.delay: 500
    opacity: root.enabled ? 1 : 0.4

    contentItem: Icon {
        name: root.iconName
        size: root.iconSize
        color: root.iconColor
    }
    background: Rectangle {
        radius: 8
        color: root.down ? Theme.fillStrong : (root.hovered || root.checked ? Theme.fill : "transparent")
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
