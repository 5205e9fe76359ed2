import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui
import Quillor.Tasks

// Today's tasks: the overdue ones by due date, then today's in the manual
// order, six at most with "+ n more", and a quick add for today.
WidgetFrame {
    id: root
    iconName: "list-todo"
    tint: "#0A84FF"
    title: "Today's tasks"
    subtitle: Today.tasksSubtitle
    seeAllLabel: "See all of today's tasks"
    seeAllLink: "/tasks/today"
    status: Today.tasksState

    function add() {
        if (Today.addTask(quickAdd.text))
            quickAdd.text = ""
    }

    RowLayout {
        Layout.fillWidth: true
        visible: taskRows.count === 0
        spacing: 10
        Icon {
            name: "check"
            size: 18
            color: Theme.tertiaryText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Today.tasksEmptyText
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: taskRows.count > 0
        spacing: 0
        Repeater {
            id: taskRows
            model: Today.tasks
            delegate: TaskRow {
                Layout.fillWidth: true
                firstInGroup: index === 0
                lastInGroup: index === taskRows.count - 1
                onTagClicked: (tag) => Router.navigate("/tasks/all?tag=" + encodeURIComponent(tag))
            }
        }
    }

    T.Button {
        id: more
        visible: Today.tasksMoreText.length > 0
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        padding: 4
        Accessible.role: Accessible.Link
        Accessible.name: Today.tasksMoreText
        onClicked: Router.navigate(Today.tasksMoreLink)
        contentItem: Text {
            textFormat: Text.PlainText
            text: Today.tasksMoreText
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
            font.underline: more.hovered || more.visualFocus
        }
        background: Item {}
    }

    FormField {
        id: quickAdd
        objectName: "todayQuickAdd"
        Layout.fillWidth: true
        placeholderText: "Add a task for today"
        accessibleName: "Add a task for today"
        maximumLength: 200
        input.onAccepted: root.add()
        trailing: ActionButton {
            visible: quickAdd.text.trim().length > 0
            kind: "primary"
            compact: true
            text: "Add"
            onClicked: root.add()
        }
    }
}
