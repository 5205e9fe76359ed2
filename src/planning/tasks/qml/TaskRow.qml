import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One task as every page and the Today dashboard show it: the completion
// box, the title (struck through when done) and the first line of the
// notes, then what the task has — priority, due day and time (red when
// overdue), repeat, list, subtasks (which expand), a notes mark and tags —
// and the row menu with Edit, Duplicate and Delete. Clicking the title
// opens the editor; clicking a tag asks the page to filter by it.
Item {
    id: root
    required property int index
    // The row's roles as a whole, for the task's id ("id" cannot be a property name).
    required property var model
    required property string title
    required property string notes
    required property var listId
    required property string priority
    required property var tags
    required property var dueDate
    required property var dueTime
    required property var recurrence
    required property var subtasks
    required property bool completed
    required property string listName
    required property string listColor
    required property bool overdue
    required property int subtasksDone
    required property int subtasksTotal

    // Off on a list's own page.
    property bool showList: true
    // The ReorderList this row sits in, when the page offers dragging.
    property var list: null
    readonly property alias reorderHandle: handle
    property bool expanded: false
    // Rows of one group share a rounded surface: the first rounds its top
    // corners, the last its bottom ones.
    property bool firstInGroup: true
    property bool lastInGroup: true
    signal tagClicked(string tag)

    readonly property string taskId: root.model.id
    readonly property string priorityColor: {
        for (const p of Tasks.priorities) {
            if (p.id === root.priority)
                return p.color
        }
        return ""
    }
    readonly property string priorityLabel: {
        for (const p of Tasks.priorities) {
            if (p.id === root.priority)
                return p.label
        }
        return ""
    }
    readonly property string firstNotesLine: {
        const trimmed = root.notes.trim()
        const cut = trimmed.indexOf("\n")
        return cut < 0 ? trimmed : trimmed.slice(0, cut)
    }
    readonly property string dueText: {
        Formats.revision
        Formats.today
        if (!root.dueDate)
            return ""
        const day = Formats.relativeDay(root.dueDate)
        return root.dueTime ? day + ", " + Formats.time(root.dueTime) : day
    }
    readonly property string repeatText: {
        Formats.revision
        return root.recurrence ? Tasks.repeatSummary(root.recurrence) : ""
    }
    readonly property bool dragged: root.list !== null && root.list.dragIndex === root.index

    implicitHeight: body.implicitHeight + 16
    z: root.dragged ? 10 : 0
    opacity: root.dragged ? 0.85 : 1
    transform: Translate { y: root.dragged ? root.list.dragOffset : 0 }

    Item {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: root.dragged ? Theme.raised : Theme.surface
            border.width: root.dragged ? 1 : 0
            border.color: Theme.separator
        }
        Rectangle {
            visible: !root.firstInGroup && !root.dragged
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 16
            color: Theme.surface
        }
        Rectangle {
            visible: !root.lastInGroup && !root.dragged
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 16
            color: Theme.surface
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 3
            radius: 11
            color: Theme.fill
            visible: hover.hovered && !root.dragged
        }
    }
    HoverHandler { id: hover }

    Rectangle {
        anchors.left: body.left
        anchors.leftMargin: handle.visible ? 62 : 38
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.separator
        visible: !root.dragged && !root.lastInGroup
    }

    RowLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.leftMargin: handle.visible ? 4 : 10
        anchors.rightMargin: 6
        spacing: 4

        ReorderHandle {
            id: handle
            Layout.alignment: Qt.AlignTop
            list: root.list
            index: root.index
            itemName: root.title
        }

        TickBox {
            Layout.alignment: Qt.AlignTop
            checked: root.completed
            tint: root.priorityColor.length > 0 ? root.priorityColor : Theme.tertiaryText
            Accessible.name: root.completed ? "Mark “" + root.title + "” as not done" : "Complete “" + root.title + "”"
            onClicked: TaskActions.toggleComplete(root.taskId)
        }

        // A plain column: wrapped text changes its height with the width,
        // which a positioner follows reliably.
        Column {
            id: details
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 4
            Layout.topMargin: 4
            spacing: 3

            T.AbstractButton {
                id: titleButton
                width: details.width
                implicitHeight: titleText.implicitHeight
                text: root.title
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: root.title
                Accessible.description: "Edit task"
                onClicked: TaskDialogs.open("task", { "id": root.taskId })
                contentItem: Text {
                    id: titleText
                    textFormat: Text.PlainText
                    text: titleButton.text
                    color: root.completed ? Theme.secondaryText : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.strikeout: root.completed
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    color: "transparent"
                    radius: 4
                    border.width: titleButton.visualFocus ? 2 : 0
                    border.color: Theme.accent
                }
            }

            Text {
                textFormat: Text.PlainText
                width: details.width
                visible: root.firstNotesLine.length > 0
                text: root.firstNotesLine
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                elide: Text.ElideRight
            }

            Flow {
                id: meta
                width: details.width
                spacing: 10
                // From the data, not the children's `visible`: a child of a
                // hidden item reads as hidden, so a row made while its page
                // was hidden would never show its line.
                visible: (root.priority !== "none" && root.priorityLabel.length > 0) || root.dueText.length > 0
                         || root.repeatText.length > 0 || (root.showList && root.listName.length > 0)
                         || root.subtasksTotal > 0 || root.notes.trim().length > 0 || root.tags.length > 0

                Text {
                    id: priorityMeta
                    textFormat: Text.PlainText
                    visible: root.priority !== "none" && root.priorityLabel.length > 0
                    text: root.priorityLabel
                    color: root.priorityColor
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                Row {
                    id: dueMeta
                    visible: root.dueText.length > 0
                    spacing: 4
                    readonly property color tone: root.overdue ? Theme.danger : Theme.secondaryText
                    Icon { name: "calendar"; size: 13; color: dueMeta.tone; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        text: root.dueText
                        color: dueMeta.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                Row {
                    id: repeatMeta
                    visible: root.repeatText.length > 0
                    spacing: 4
                    Icon { name: "repeat"; size: 13; color: Theme.secondaryText; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        text: root.repeatText
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                Row {
                    id: listMeta
                    visible: root.showList && root.listName.length > 0
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: root.listColor.length > 0 ? root.listColor : Theme.tertiaryText
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: root.listName
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                T.AbstractButton {
                    id: subtaskMeta
                    visible: root.subtasksTotal > 0
                    implicitWidth: subtaskRow.implicitWidth
                    implicitHeight: subtaskRow.implicitHeight
                    text: root.subtasksDone + "/" + root.subtasksTotal
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: (root.expanded ? "Hide subtasks " : "Show subtasks ") + subtaskMeta.text
                    onClicked: root.expanded = !root.expanded
                    Row {
                        id: subtaskRow
                        spacing: 4
                        Icon { name: "list-checks"; size: 13; color: Theme.secondaryText; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            textFormat: Text.PlainText
                            text: subtaskMeta.text
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                        Icon {
                            name: root.expanded ? "chevron-up" : "chevron-down"
                            size: 12
                            color: Theme.secondaryText
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: 5
                        color: "transparent"
                        border.width: subtaskMeta.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                }
                Icon {
                    id: notesMeta
                    visible: root.notes.trim().length > 0
                    name: "sticky-note"
                    size: 13
                    color: Theme.secondaryText
                    Accessible.ignored: false
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Has notes"
                }
                Repeater {
                    model: root.tags
                    delegate: T.AbstractButton {
                        id: tagButton
                        required property string modelData
                        implicitWidth: tagText.implicitWidth
                        implicitHeight: tagText.implicitHeight
                        text: "#" + tagButton.modelData
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: tagButton.text
                        Accessible.description: "Show tasks with this tag"
                        onClicked: root.tagClicked(tagButton.modelData)
                        contentItem: Text {
                            id: tagText
                            textFormat: Text.PlainText
                            text: tagButton.text
                            color: Theme.accent
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.underline: tagButton.hovered || tagButton.visualFocus
                        }
                    }
                }
            }

            Column {
                width: details.width
                visible: root.expanded && root.subtasksTotal > 0
                spacing: 0
                Repeater {
                    model: root.expanded ? root.subtasks : []
                    delegate: RowLayout {
                        id: subtaskLine
                        required property var modelData
                        width: parent ? parent.width : 0
                        spacing: 2
                        TickBox {
                            size: 18
                            checked: subtaskLine.modelData.done
                            Accessible.name: (subtaskLine.modelData.done ? "Mark subtask “" : "Complete subtask “") + subtaskLine.modelData.title + "”"
                            onClicked: TaskActions.toggleSubtask(root.taskId, subtaskLine.modelData.id)
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: subtaskLine.modelData.title
                            color: subtaskLine.modelData.done ? Theme.secondaryText : Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.strikeout: subtaskLine.modelData.done
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        IconAction {
            id: menuButton
            Layout.alignment: Qt.AlignTop
            iconName: "ellipsis"
            name: "Options for “" + root.title + "”"
            opacity: hover.hovered || menuButton.activeFocus || menu.visible ? 1 : 0.35
            onClicked: menu.popup(menuButton, 0, menuButton.height)
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit"
                    iconName: "pencil"
                    onTriggered: TaskDialogs.open("task", { "id": root.taskId })
                }
                ActionMenuItem {
                    text: "Duplicate"
                    iconName: "copy"
                    onTriggered: TaskActions.duplicate(root.taskId)
                }
                ActionMenuItem {
                    text: "Delete"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: TaskDialogs.open("deleteTasks", { "ids": [root.taskId] })
                }
            }
        }
    }
}
