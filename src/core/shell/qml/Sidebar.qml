import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// The sidebar of wide windows: the product mark and the collapse button,
// the Search button, the sections in their order (plain sections in blocks,
// the Tasks and Finance groups each in their own) and the footer.
Rectangle {
    id: root
    readonly property bool collapsed: Navigation.sidebarCollapsed
    color: Theme.sidebar
    Accessible.role: Accessible.Pane
    Accessible.name: "Sidebar"

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.separator
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 14
        anchors.bottomMargin: 10
        anchors.leftMargin: 12
        anchors.rightMargin: 13
        spacing: 10

        // Product mark and collapse button.
        GridLayout {
            Layout.fillWidth: true
            columns: root.collapsed ? 1 : 3
            rowSpacing: 8
            columnSpacing: 10

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 30
                implicitHeight: 30
                radius: 9
                color: Theme.accent
                Accessible.ignored: true
                Icon {
                    anchors.centerIn: parent
                    name: "feather"
                    size: 17
                    color: Theme.onAccent
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: !root.collapsed
                Layout.fillWidth: true
                text: "Quillor"
                color: Theme.text
                font.family: Theme.brandFontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconButton {
                Layout.alignment: Qt.AlignHCenter
                iconName: root.collapsed ? "panel-left-open" : "panel-left-close"
                name: root.collapsed ? "Expand sidebar" : "Collapse sidebar"
                onClicked: Navigation.sidebarCollapsed = !root.collapsed
            }
        }

        // Search.
        T.AbstractButton {
            id: search
            Layout.fillWidth: true
            implicitHeight: 36
            text: "Search"
            activeFocusOnTab: true
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: Navigation.searchName
            C.ToolTip.visible: root.collapsed && search.hovered
            C.ToolTip.text: Navigation.searchName
            C.ToolTip.delay: 400
            onClicked: SearchPalette.show()

            background: Rectangle {
                radius: 10
                color: search.hovered ? Theme.fillStrong : Theme.fill
                border.width: search.visualFocus ? 2 : 1
                border.color: search.visualFocus ? Theme.accent : Theme.separator
            }
            contentItem: RowLayout {
                spacing: 8
                Icon {
                    Layout.leftMargin: root.collapsed ? 0 : 10
                    Layout.fillWidth: root.collapsed
                    name: "search"
                    size: 16
                    color: Theme.secondaryText
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !root.collapsed
                    Layout.fillWidth: true
                    text: search.text
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    Accessible.ignored: true
                }
                Rectangle {
                    visible: !root.collapsed
                    Layout.rightMargin: 6
                    implicitWidth: hint.implicitWidth + 12
                    implicitHeight: 22
                    radius: 6
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.separator
                    Text {
                        id: hint
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: Navigation.shortcutHint
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        Accessible.ignored: true
                    }
                }
            }
        }

        // Sections.
        C.ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            C.ScrollBar.horizontal.policy: C.ScrollBar.AlwaysOff

            ColumnLayout {
                width: scroller.availableWidth
                spacing: 8

                Repeater {
                    model: Navigation.sidebarBlocks
                    delegate: Loader {
                        id: block
                        required property var modelData
                        Layout.fillWidth: true
                        sourceComponent: block.modelData.type === "tasks" ? tasksBlock
                            : block.modelData.type === "finance" ? financeBlock : sectionsBlock

                        Component {
                            id: sectionsBlock
                            ColumnLayout {
                                spacing: 1
                                Repeater {
                                    model: block.modelData.sections
                                    delegate: SidebarItem {
                                        required property var modelData
                                        Layout.fillWidth: true
                                        label: modelData.label
                                        tooltip: modelData.title
                                        iconName: modelData.icon
                                        tint: modelData.colour.length > 0 ? modelData.colour : Theme.accent
                                        path: modelData.path
                                        count: Modules.counts[modelData.id] || 0
                                        countHint: Modules.countHints[modelData.id] || modelData.countHint
                                    }
                                }
                            }
                        }
                        Component {
                            id: tasksBlock
                            TasksGroup {
                                showHeading: block.modelData.showHeading
                            }
                        }
                        Component {
                            id: financeBlock
                            FinanceGroup {
                                showHeading: block.modelData.showHeading
                            }
                        }
                    }
                }
            }
        }

        // Footer.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.separator
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            SidebarItem {
                Layout.fillWidth: true
                label: "Backup & export"
                iconName: "hard-drive-download"
                path: "/data"
            }
            SidebarItem {
                Layout.fillWidth: true
                label: "Sync"
                tooltip: "Sync · " + Navigation.syncLabel
                iconName: Navigation.syncSpinning ? "loader-circle" : "refresh-cw"
                spinning: Navigation.syncSpinning
                path: "/sync"
                secondaryText: Navigation.syncLabel
                dotColor: !Navigation.syncDot ? "transparent"
                    : Navigation.syncTone === "accent" ? Theme.accent
                    : Navigation.syncTone === "warning" ? Theme.warning
                    : Navigation.syncTone === "danger" ? Theme.danger
                    : Navigation.syncTone === "success" ? Theme.success : Theme.tertiaryText
                Accessible.description: Navigation.syncLabel
            }
            SidebarItem {
                Layout.fillWidth: true
                label: "Settings"
                iconName: "settings"
                path: "/settings"
            }
            SidebarItem {
                Layout.fillWidth: true
                label: "Lock"
                tooltip: "Lock Quillor"
                iconName: "lock"
                Accessible.name: "Lock Quillor"
                onClicked: Lock.lock()
            }
        }
    }
}
