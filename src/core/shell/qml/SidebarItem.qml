import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// One entry of the sidebar: icon, label and count. Collapsed, it shows only
// its icon with the long title as tooltip. Up and Down move between entries.
T.AbstractButton {
    id: root
    property string label
    property string iconName
    // The tile's colour; transparent draws a plain icon.
    property color tint: "transparent"
    // A letter drawn on the tint instead of an icon (task lists).
    property string letter
    property string path
    property bool exact: false
    property int count: 0
    property string countHint
    property bool countDanger: false
    property string tooltip: root.label
    property string secondaryText
    property color dotColor: "transparent"
    property bool spinning: false
    property bool collapsed: Navigation.sidebarCollapsed
    readonly property bool isSidebarEntry: true
    readonly property bool active: root.path.length > 0 && Navigation.isActive(Router.path, root.path, root.exact)
    default property alias trailing: trailingSlot.data

    text: root.label
    activeFocusOnTab: true
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: root.secondaryText.length > 0 && !root.collapsed ? 44 : 36
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.description: root.count > 0 ? root.count + " " + root.countHint : ""
    Accessible.selected: root.active

    onClicked: {
        if (root.path.length > 0)
            Router.navigate(root.path)
    }
    Keys.onDownPressed: root.moveFocus(true)
    Keys.onUpPressed: root.moveFocus(false)

    function moveFocus(forward) {
        const next = root.nextItemInFocusChain(forward)
        if (next && next.isSidebarEntry === true)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    C.ToolTip.visible: root.collapsed && root.hovered
    C.ToolTip.text: root.tooltip
    C.ToolTip.delay: 400

    background: Rectangle {
        radius: 9
        color: root.active ? Theme.accentSoft : (root.down ? Theme.fillStrong : (root.hovered ? Theme.fill : "transparent"))
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.accent
    }

    contentItem: RowLayout {
        spacing: 10

        Item {
            Layout.preferredWidth: root.collapsed ? root.availableWidth : 24
            Layout.preferredHeight: 24
            Rectangle {
                anchors.centerIn: parent
                width: 24
                height: 24
                radius: 7
                color: root.tint
                visible: root.tint.a > 0
            }
            Icon {
                anchors.centerIn: parent
                visible: root.letter.length === 0
                name: root.iconName
                size: root.tint.a > 0 ? 14 : 17
                color: root.tint.a > 0 ? Theme.textOn(root.tint) : (root.active ? Theme.accent : Theme.secondaryText)
                RotationAnimator on rotation {
                    running: root.spinning
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: root.letter.length > 0
                text: root.letter
                color: Theme.textOn(root.tint)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
                Accessible.ignored: true
            }
            // Collapsed, a count shrinks to a dot on the icon.
            Rectangle {
                visible: root.collapsed && root.count > 0
                x: parent.width / 2 + 6
                y: -2
                width: 9
                height: 9
                radius: 4.5
                color: root.countDanger ? Theme.danger : Theme.accent
                border.width: 2
                border.color: Theme.sidebar
            }
        }

        ColumnLayout {
            visible: !root.collapsed
            Layout.fillWidth: true
            spacing: 1
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.label
                color: root.active ? Theme.accent : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: root.active ? Font.DemiBold : Font.Medium
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            RowLayout {
                visible: root.secondaryText.length > 0
                spacing: 5
                Rectangle {
                    visible: root.dotColor.a > 0
                    implicitWidth: 7
                    implicitHeight: 7
                    radius: 3.5
                    color: root.dotColor
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.secondaryText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
        }

        Badge {
            id: badge
            visible: !root.collapsed && root.count > 0
            text: root.count
            tint: root.countDanger ? Theme.danger : Theme.secondaryText
            Accessible.ignored: true
            HoverHandler {
                id: badgeHover
            }
            C.ToolTip.visible: badgeHover.hovered && root.countHint.length > 0
            C.ToolTip.text: root.countHint
            C.ToolTip.delay: 300
        }

        Item {
            id: trailingSlot
            visible: !root.collapsed && children.length > 0
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
        }
    }
}
