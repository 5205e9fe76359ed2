import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// A small square button with only an icon; its accessible name is its
// tooltip.
T.ToolButton {
    id: root
    property string iconName
    property string name
    property real iconSize: 17
    implicitWidth: 30
    implicitHeight: 30
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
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
        color: Theme.secondaryText
    }
    background: Rectangle {
        radius: 8
        color: root.down ? Theme.fillStrong : (root.hovered ? Theme.fill : "transparent")
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
}
