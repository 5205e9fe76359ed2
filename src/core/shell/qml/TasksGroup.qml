import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// The Tasks block of the sidebar: the six smart views with their counts,
// then "My lists" with one entry per task list (from the task module).
ColumnLayout {
    id: root
    property bool showHeading: true
    readonly property var lists: Modules.taskLists
    readonly property bool collapsed: Navigation.sidebarCollapsed
    spacing: 1

    SidebarHeading {
        Layout.fillWidth: true
        visible: root.showHeading
        text: "Tasks"
    }

    Repeater {
        model: Navigation.taskViews
        delegate: SidebarItem {
            required property var modelData
            Layout.fillWidth: true
            label: modelData.label
            iconName: modelData.icon
            path: modelData.path
            exact: true
            count: modelData.countKey.length > 0 ? (Modules.counts[modelData.countKey] || 0) : 0
            countDanger: modelData.danger
        }
    }

    SidebarHeading {
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: "My lists"
        IconButton {
            iconName: "plus"
            name: "New list"
            iconSize: 15
            implicitWidth: 24
            implicitHeight: 24
            enabled: Modules.actions.indexOf("tasks.newList") >= 0
            onClicked: Modules.trigger("tasks.newList", {})
        }
    }

    Repeater {
        id: listRepeater
        model: root.lists
        delegate: SidebarItem {
            id: listEntry
            required property string listId
            required property string name
            required property string colour
            required property int openCount
            Layout.fillWidth: true
            label: listEntry.name
            tooltip: listEntry.name
            letter: listEntry.name.length > 0 ? listEntry.name.charAt(0).toUpperCase() : "?"
            tint: listEntry.colour
            path: "/tasks/list/" + listEntry.listId
            exact: true
            count: listEntry.openCount

            IconButton {
                iconName: "ellipsis"
                name: "List options"
                iconSize: 15
                implicitWidth: 24
                implicitHeight: 24
                visible: listEntry.hovered || listEntry.activeFocus || activeFocus || menu.visible
                onClicked: menu.popup()
                C.Menu {
                    id: menu
                    C.MenuItem {
                        text: "Edit list"
                        onTriggered: Modules.trigger("tasks.editList", { "listId": listEntry.listId })
                    }
                    C.MenuItem {
                        text: "Delete list"
                        onTriggered: Modules.trigger("tasks.deleteList", { "listId": listEntry.listId })
                    }
                }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.topMargin: 2
        Layout.bottomMargin: 4
        visible: !root.collapsed && listRepeater.count === 0
        text: "No lists yet. Use + to create one."
        color: Theme.tertiaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
