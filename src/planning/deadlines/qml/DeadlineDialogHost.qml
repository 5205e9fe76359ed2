import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The deadline dialogs, mounted once by the shell, following
// DeadlineDialogs: "edit" (payload "id" to edit, or "title" preset for a new
// one) and "delete" ("id").
Item {
    id: root

    function sync() {
        const kind = DeadlineDialogs.kind
        const payload = DeadlineDialogs.payload
        if (kind === "edit" && !editor.visible)
            editor.load(payload.id || "", payload.title || "")
        if (kind === "delete" && !confirm.visible) {
            confirm.deadlineId = payload.id || ""
            confirm.title = Deadlines.deleteTitle(confirm.deadlineId)
        }
        for (const [dialog, ownKind] of [[editor, "edit"], [confirm, "delete"]]) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (DeadlineDialogs.kind === ownKind)
            DeadlineDialogs.close()
    }
    Connections {
        target: DeadlineDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: editor
        objectName: "deadlineEditor"
        property string deadlineId
        property bool tried: false
        property var form: ({})
        property string customError
        readonly property var errors: editor.tried ? Deadlines.formErrors(editor.form) : ({})
        readonly property bool repeating: editor.form.repeatUnit !== "none"
        title: editor.deadlineId.length > 0 ? "Edit deadline" : "New deadline"
        description: "Things like tax returns, renewals and expiry dates. You choose the dates; nothing is filled in for you."
        submitText: editor.deadlineId.length > 0 ? "Save" : "Add deadline"
        preferredWidth: 560

        function load(id, title) {
            editor.deadlineId = id
            editor.form = id.length > 0 ? Deadlines.editForm(id) : Deadlines.newForm(title)
            editor.tried = false
            editor.customError = ""
            titleField.text = editor.form.title
            notesField.text = editor.form.notes
            intervalField.text = editor.form.repeatInterval
            customField.text = ""
        }
        function set(key, value) {
            const next = Object.assign({}, editor.form)
            next[key] = value
            editor.form = next
        }
        onOpened: titleField.forceInputFocus()
        onSubmitted: {
            editor.tried = true
            if (Object.keys(Deadlines.formErrors(editor.form)).length > 0)
                return
            if (Deadlines.save(editor.deadlineId, editor.form))
                editor.close()
        }
        onClosed: root.closed("edit")

        FormField {
            id: titleField
            objectName: "deadlineTitle"
            Layout.fillWidth: true
            label: "What is due"
            placeholderText: "e.g. Car insurance renewal"
            maximumLength: 121
            error: editor.errors.title || ""
            onTextChanged: editor.set("title", titleField.text)
        }
        DatePicker {
            objectName: "deadlineDate"
            Layout.fillWidth: true
            label: editor.repeating ? "Next date" : "Date"
            placeholder: "Choose a date"
            clearable: false
            date: editor.form.date || ""
            error: editor.errors.date || ""
            onPicked: (date) => editor.set("date", date)
        }
        ChoiceField {
            objectName: "deadlineCategory"
            Layout.fillWidth: true
            label: "Category"
            options: Deadlines.categories
            value: editor.form.category || "other"
            onChosen: (value) => editor.set("category", value)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: "Repeats"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            SegmentedControl {
                objectName: "deadlineRepeat"
                accessibleName: "Repeats"
                options: Deadlines.repeatOptions
                value: editor.form.repeatUnit || "none"
                onPicked: (value) => editor.set("repeatUnit", value)
            }
            RowLayout {
                visible: editor.repeating
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    text: "Every"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                FormField {
                    id: intervalField
                    objectName: "deadlineInterval"
                    Layout.preferredWidth: 90
                    accessibleName: "Every"
                    inputMethodHints: Qt.ImhDigitsOnly
                    error: editor.errors.repeatInterval || ""
                    onTextChanged: editor.set("repeatInterval", intervalField.text)
                }
                Text {
                    textFormat: Text.PlainText
                    text: Deadlines.unitWord(editor.form.repeatUnit || "year", intervalField.text)
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: editor.repeating
                wrapMode: Text.Wrap
                text: "When you mark it done, it moves to the next date by itself."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            readonly property var chosen: editor.form.reminderDays || []
            Text {
                textFormat: Text.PlainText
                text: "Remind me  ·  " + (parent.chosen.length === 0 ? "No reminder" : parent.chosen.length + " selected")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: Deadlines.reminderChips(editor.form.reminderDays || [])
                    delegate: T.AbstractButton {
                        id: chip
                        required property var modelData
                        objectName: "reminder_" + chip.modelData.days
                        implicitHeight: 30
                        implicitWidth: chipText.implicitWidth + 22
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: chip.modelData.label
                        Accessible.checked: chip.modelData.selected
                        onClicked: editor.set("reminderDays",
                                              Deadlines.toggleReminder(editor.form.reminderDays || [], chip.modelData.days))
                        background: Rectangle {
                            radius: 15
                            color: chip.modelData.selected ? Theme.accent : (chip.hovered ? Theme.fillStrong : Theme.fill)
                            border.width: chip.activeFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            id: chipText
                            text: chip.modelData.label
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: chip.modelData.selected ? Theme.onAccent : Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                FormField {
                    id: customField
                    objectName: "customReminder"
                    Layout.preferredWidth: 200
                    accessibleName: "Other: days before"
                    placeholderText: "Other: days before"
                    error: editor.customError
                    onAccepted: addCustom.clicked()
                }
                ActionButton {
                    id: addCustom
                    objectName: "addCustomReminder"
                    Layout.alignment: Qt.AlignTop
                    compact: true
                    text: "Add"
                    onClicked: {
                        const result = Deadlines.addCustomReminder(editor.form.reminderDays || [], customField.text)
                        if (result.error) {
                            editor.customError = result.error
                            return
                        }
                        editor.customError = ""
                        customField.text = ""
                        editor.set("reminderDays", result.days)
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: "Reminders show on your Today page, in the sidebar and in calendar (.ics) exports."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        TextAreaField {
            id: notesField
            objectName: "deadlineNotes"
            Layout.fillWidth: true
            label: "Notes (optional)"
            placeholderText: "Policy number, website, what to bring…"
            error: editor.errors.notes || ""
            onTextChanged: editor.set("notes", notesField.text)
        }
        LinkPicker {
            objectName: "deadlineNotePicker"
            Layout.fillWidth: true
            label: "Linked notes (documents)"
            options: (editor.visible ? Deadlines.noteChoices() : []).map(c => ({ "value": c.id, "label": c.label, "hint": c.hint }))
            linked: editor.form.noteIds || []
            emptyText: "No notes yet. You can create a linked note from the deadline's menu after saving."
            onLinkedEdited: (ids) => editor.set("noteIds", ids)
        }
        LinkPicker {
            objectName: "deadlineTaskPicker"
            Layout.fillWidth: true
            label: "Linked tasks"
            options: (editor.visible ? Deadlines.taskChoices(editor.form.taskIds || []) : []).map(c => ({ "value": c.id, "label": c.label, "hint": c.hint }))
            linked: editor.form.taskIds || []
            emptyText: "No open tasks yet. You can create a linked task from the deadline's menu after saving."
            onLinkedEdited: (ids) => editor.set("taskIds", ids)
        }
    }

    ConfirmDialog {
        id: confirm
        objectName: "deleteDeadlineDialog"
        property string deadlineId
        description: "Only the deadline and its done history are deleted. Linked notes and tasks stay as they are."
        confirmText: "Delete"
        onConfirmed: {
            confirm.close()
            Deadlines.deleteDeadline(confirm.deadlineId)
        }
        onClosed: root.closed("delete")
    }
}
