import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The library's dialogs, mounted once by the shell, following MediaDialogs:
// "item" (payload "id" to edit, else a preset "title" and "kind"),
// "readingGoal", and "delete" ("id").
Item {
    id: root

    function sync() {
        const kind = MediaDialogs.kind
        const payload = MediaDialogs.payload
        if (kind === "item" && !editor.visible)
            editor.load(payload.id || "", payload.kind || "", payload.title || "")
        if (kind === "readingGoal" && !goal.visible)
            goal.load()
        if (kind === "delete" && !confirm.visible) {
            confirm.itemId = payload.id || ""
            confirm.title = Media.deleteTitle(confirm.itemId)
            confirm.description = Media.deleteDescription(confirm.itemId)
        }
        for (const [dialog, ownKind] of [[editor, "item"], [goal, "readingGoal"], [confirm, "delete"]]) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (MediaDialogs.kind === ownKind)
            MediaDialogs.close()
    }
    Connections {
        target: MediaDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: editor
        objectName: "mediaItemDialog"
        property string itemId
        property bool tried: false
        property var form: ({})
        readonly property var errors: editor.tried ? Media.itemErrors(editor.form) : ({})
        readonly property var texts: Media.kindTexts(editor.form.kind || "book")
        readonly property string status: editor.form.status || "want"
        title: editor.itemId.length > 0 ? "Edit " + editor.texts.label.toLowerCase() : "Add to Reading & Media"
        description: "Books, films, series and podcasts you want to get to, are enjoying, or finished."
        submitText: editor.itemId.length > 0 ? "Save" : "Add"
        preferredWidth: 560

        function load(id, kind, title) {
            editor.itemId = id
            editor.form = Media.itemForm(id, kind, title)
            editor.tried = false
            titleField.text = editor.form.title
            creatorField.text = editor.form.creator
            notesField.text = editor.form.notes
        }
        function set(key, value) {
            const next = Object.assign({}, editor.form)
            next[key] = value
            editor.form = next
        }
        onOpened: titleField.forceInputFocus()
        onSubmitted: {
            editor.tried = true
            if (Object.keys(Media.itemErrors(editor.form)).length > 0)
                return
            const isNew = editor.itemId.length === 0
            const id = Media.saveItem(editor.itemId, editor.form)
            if (id.length === 0)
                return
            editor.close()
            if (isNew)
                Router.navigate("/media/" + id)
        }
        onClosed: root.closed("item")

        SegmentedControl {
            objectName: "mediaItemKind"
            Layout.fillWidth: true
            accessibleName: "Type"
            options: [{ "value": "book", "label": "Book" }, { "value": "film", "label": "Film" },
                      { "value": "series", "label": "Series" }, { "value": "podcast", "label": "Podcast" }]
            value: editor.form.kind || "book"
            onPicked: (value) => editor.set("kind", value)
        }
        FormField {
            id: titleField
            objectName: "mediaTitle"
            Layout.fillWidth: true
            label: "Title"
            placeholderText: editor.texts.titlePlaceholder
            maximumLength: 201
            error: editor.errors.title || ""
            onTextChanged: editor.set("title", titleField.text)
        }
        FormField {
            id: creatorField
            objectName: "mediaCreator"
            Layout.fillWidth: true
            label: editor.texts.creator + " (optional)"
            maximumLength: 121
            error: editor.errors.creator || ""
            onTextChanged: editor.set("creator", creatorField.text)
        }
        ChoiceField {
            objectName: "mediaItemStatus"
            Layout.fillWidth: true
            label: "Status"
            options: Media.statusOptions(editor.form.kind || "book")
            value: editor.status
            onChosen: (value) => editor.form = Media.withStatus(editor.form, value)
        }
        ColumnLayout {
            spacing: 4
            Text {
                textFormat: Text.PlainText
                text: "Rating (optional)"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Stars {
                objectName: "mediaItemRating"
                editable: true
                size: 20
                rating: editor.form.rating || 0
                onRated: (stars) => editor.set("rating", stars === editor.form.rating ? 0 : stars)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            visible: editor.status !== "want"
            DatePicker {
                objectName: "mediaStarted"
                Layout.fillWidth: true
                label: "Started"
                date: editor.form.startedOn || ""
                onPicked: (date) => editor.set("startedOn", date)
            }
            DatePicker {
                objectName: "mediaFinished"
                Layout.fillWidth: true
                visible: editor.status === "done" || editor.status === "abandoned"
                label: editor.status === "abandoned" ? "Stopped" : "Finished"
                date: editor.form.finishedOn || ""
                error: editor.errors.finishedOn || ""
                onPicked: (date) => editor.set("finishedOn", date)
            }
        }
        TagInput {
            objectName: "mediaTags"
            Layout.fillWidth: true
            label: "Tags (optional)"
            tags: editor.form.tags || []
            suggestions: Media.tags
            onEdited: (tags) => editor.set("tags", tags)
        }
        TextAreaField {
            id: notesField
            objectName: "mediaItemNotes"
            Layout.fillWidth: true
            visible: editor.itemId.length === 0
            label: "Notes (optional)"
            hint: "Add quotes and highlights from the item's page after saving."
            placeholderText: "What you thought, who recommended it, …"
            error: editor.errors.notes || ""
            onTextChanged: editor.set("notes", notesField.text)
        }
    }

    EditDialog {
        id: goal
        objectName: "readingGoalDialog"
        property var form: ({})
        property string error
        property string goalId
        title: "Reading goal " + (goal.form.year || "")
        description: "How many books do you want to finish this year? Books count when you mark them Done with a finish date in "
                     + (goal.form.year || "") + "."
        submitText: "Save"
        extraActionText: goal.form.exists ? "Remove goal" : ""
        preferredWidth: 480

        function load() {
            goal.form = Media.readingGoalForm()
            goal.error = ""
            goal.goalId = goal.form.goalId
            target.text = goal.form.target
        }
        onOpened: target.forceInputFocus()
        onSubmitted: {
            goal.error = Media.readingGoalError(target.text)
            if (goal.error.length > 0)
                return
            if (Media.saveReadingGoal(target.text, goal.goalId))
                goal.close()
        }
        onExtraActionTriggered: {
            if (Media.removeReadingGoal())
                goal.close()
        }
        onClosed: root.closed("readingGoal")

        FormField {
            id: target
            objectName: "readingTarget"
            Layout.fillWidth: true
            label: "Books to finish"
            inputMethodHints: Qt.ImhDigitsOnly
            error: goal.error
        }
        ChoiceField {
            objectName: "readingGoalLink"
            Layout.fillWidth: true
            label: "Link to a goal (optional)"
            options: goal.form.choices || []
            value: goal.goalId
            onChosen: (value) => goal.goalId = value
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: goal.form.hint || ""
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }

    ConfirmDialog {
        id: confirm
        objectName: "deleteMediaDialog"
        property string itemId
        confirmText: "Delete"
        onConfirmed: {
            confirm.close()
            const onPage = Router.path === "/media/" + confirm.itemId
            if (Media.deleteItem(confirm.itemId) && onPage)
                Router.navigate("/media")
        }
        onClosed: root.closed("delete")
    }
}
