import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The task editor ("New task" / "Edit task"). The form and its messages live
// in the TaskEditor controller; every field writes its changes there.
EditDialog {
    id: root
    title: TaskEditor.dialogTitle
    submitText: TaskEditor.submitText
    extraActionText: TaskEditor.editing ? "Delete" : ""
    preferredWidth: 580

    readonly property var form: TaskEditor.form
    readonly property var errors: TaskEditor.errors
    readonly property bool narrow: root.width < 480

    function error(field) {
        return root.errors[field] || ""
    }

    // Opening puts the focus in the title, unless the user already went to
    // another field while the dialog was appearing.
    onOpened: {
        if (!root.holdsFocus())
            titleField.forceInputFocus()
    }
    onSubmitted: {
        if (TaskEditor.save())
            root.close()
    }
    // The confirmation opens over the editor: cancelling it returns to the
    // form with every unsaved edit; deleting closes both.
    onExtraActionTriggered: {
        const texts = TaskActions.deleteConfirmation([TaskEditor.taskId])
        confirmDelete.ids = [TaskEditor.taskId]
        confirmDelete.title = texts.title
        confirmDelete.description = texts.description
        confirmDelete.open()
    }
    onClosed: confirmDelete.close()

    ConfirmDialog {
        id: confirmDelete
        property var ids: []
        onConfirmed: {
            if (TaskActions.deleteTasks(confirmDelete.ids)) {
                confirmDelete.close()
                root.close()
            }
        }
    }

    FormField {
        id: titleField
        Layout.fillWidth: true
        label: "Title"
        placeholderText: "What do you need to do?"
        text: root.form.title
        error: root.error("title")
        onTextChanged: TaskEditor.set("title", titleField.text)
        onAccepted: root.submitted()
    }

    TextAreaField {
        Layout.fillWidth: true
        label: "Notes"
        placeholderText: "Optional details"
        text: root.form.notes
        error: root.error("notes")
        minHeight: 64
        onTextChanged: TaskEditor.set("notes", text)
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.narrow ? 1 : 2
        columnSpacing: 12
        rowSpacing: 14

        ChoiceField {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            label: "List"
            options: TaskEditor.listChoices
            value: root.form.listId
            onChosen: (value) => TaskEditor.set("listId", value)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: "Priority"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            // A segmented choice: the four priorities side by side.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 40
                radius: 10
                color: Theme.field
                border.width: 1
                border.color: Theme.separator
                Accessible.role: Accessible.Grouping
                Accessible.name: "Priority"
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 3
                    spacing: 3
                    Repeater {
                        model: TaskEditor.priorityChoices
                        delegate: T.Button {
                            id: segment
                            required property var modelData
                            readonly property bool chosen: root.form.priority === segment.modelData.value
                            readonly property string tint: {
                                for (const p of Tasks.priorities) {
                                    if (p.id === segment.modelData.value)
                                        return p.color
                                }
                                return ""
                            }
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            text: segment.modelData.label
                            checkable: true
                            checked: segment.chosen
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: segment.text
                            Accessible.checked: segment.chosen
                            onClicked: TaskEditor.set("priority", segment.modelData.value)
                            contentItem: Text {
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: segment.text
                                color: segment.chosen && segment.tint.length > 0 ? segment.tint : (segment.chosen ? Theme.text : Theme.secondaryText)
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                            }
                            background: Rectangle {
                                readonly property color tone: segment.tint.length > 0 ? segment.tint : Theme.secondaryText
                                radius: 8
                                color: segment.chosen ? Qt.rgba(tone.r, tone.g, tone.b, Theme.dark ? 0.28 : 0.16)
                                                      : (segment.hovered ? Theme.fill : "transparent")
                                border.width: segment.visualFocus ? 2 : 0
                                border.color: Theme.accent
                            }
                        }
                    }
                }
            }
        }

        DatePicker {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            label: "Due date"
            date: root.form.dueDate
            onPicked: (date) => TaskEditor.set("dueDate", date)
        }

        FormField {
            id: timeField
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            label: "Time"
            placeholderText: TaskEditor.timePlaceholder
            text: root.form.time
            error: root.error("time")
            enabled: root.form.dueDate.length > 0 || root.form.time.length > 0
            opacity: enabled ? 1 : 0.5
            onTextChanged: TaskEditor.set("time", timeField.text)
            onEditingFinished: TaskEditor.finishTime()
        }
    }

    RepeatBox {
        Layout.fillWidth: true
        form: root.form
        errors: root.errors
    }

    TagInput {
        Layout.fillWidth: true
        label: "Tags"
        tags: root.form.tags
        suggestions: Tasks.tags
        error: root.error("tags")
        onEdited: (tags) => TaskEditor.set("tags", tags)
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                text: "Subtasks"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Badge {
                visible: TaskEditor.subtasksTotal > 0
                text: TaskEditor.subtasksDone + "/" + TaskEditor.subtasksTotal
                Accessible.role: Accessible.StaticText
                Accessible.name: TaskEditor.subtasksDone + " of " + TaskEditor.subtasksTotal + " done"
            }
            Item { Layout.fillWidth: true }
        }

        Repeater {
            // By count, so that typing in a row keeps its field.
            model: TaskEditor.subtasksTotal
            delegate: ColumnLayout {
                id: subtaskRow
                required property int index
                readonly property var subtask: root.form.subtasks[subtaskRow.index] || ({})
                readonly property string message: root.error("subtasks." + subtaskRow.index)
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    TickBox {
                        size: 20
                        checked: subtaskRow.subtask.done === true
                        Accessible.name: "Subtask " + (subtaskRow.index + 1) + " done"
                        onClicked: TaskEditor.setSubtask(subtaskRow.index, "done", !subtaskRow.subtask.done)
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 36
                        radius: 9
                        color: Theme.field
                        border.width: subtaskInput.activeFocus ? 2 : 1
                        border.color: subtaskRow.message.length > 0 ? Theme.danger : (subtaskInput.activeFocus ? Theme.accent : Theme.separator)
                        T.TextField {
                            id: subtaskInput
                            anchors.fill: parent
                            leftPadding: 10
                            rightPadding: 10
                            verticalAlignment: TextInput.AlignVCenter
                            text: subtaskRow.subtask.title || ""
                            color: subtaskRow.subtask.done ? Theme.secondaryText : Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.strikeout: subtaskRow.subtask.done === true
                            selectionColor: Theme.accentSoft
                            Accessible.name: "Subtask " + (subtaskRow.index + 1)
                            Accessible.description: subtaskRow.message
                            onTextChanged: TaskEditor.setSubtask(subtaskRow.index, "title", subtaskInput.text)
                        }
                    }
                    IconAction {
                        iconName: "x"
                        name: "Remove subtask " + (subtaskRow.index + 1)
                        onClicked: TaskEditor.removeSubtask(subtaskRow.index)
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.leftMargin: 34
                    visible: subtaskRow.message.length > 0
                    text: subtaskRow.message
                    color: Theme.danger
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }
        }

        FormField {
            id: newSubtask
            Layout.fillWidth: true
            placeholderText: "Add a subtask"
            text: root.form.newSubtask
            error: root.error("newSubtask")
            leading: Icon {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                name: "plus"
                size: 15
                color: Theme.tertiaryText
            }
            onTextChanged: TaskEditor.set("newSubtask", newSubtask.text)
            onAccepted: {
                TaskEditor.addSubtask()
                newSubtask.forceInputFocus()
            }
        }
    }
}
