import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The vault's dialogs, mounted once by the shell, following VaultDialogs:
// "item" (payload "id" to edit; for a new one optional "preset" fields and a
// "followUp" step run after creation) and "deleteItem" ("id").
Item {
    id: root

    function sync() {
        const kind = VaultDialogs.kind
        const payload = VaultDialogs.payload
        if (kind === "item" && !editor.visible)
            editor.load(payload.id || "", payload.preset || {}, payload.followUp || "")
        if (kind === "deleteItem") {
            const texts = Vault.deleteConfirmation(payload.id || "")
            confirm.itemId = payload.id || ""
            confirm.title = texts.title || ""
            confirm.description = texts.message || ""
        }
        const dialogs = [[editor, "item"], [confirm, "deleteItem"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (VaultDialogs.kind === ownKind)
            VaultDialogs.close()
    }

    Connections {
        target: VaultDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: editor
        objectName: "vaultItemEditor"
        property string itemId
        property string followUp
        property var form: ({})
        property bool tried: false
        readonly property var labels: Vault.labels(editor.form.kind || "id")
        readonly property var fileRows: {
            Vault.filesRevision // follow the stored files
            return editor.itemId.length > 0 ? Vault.files(Vault.fileIds(editor.itemId)) : []
        }

        function load(id, preset, followUp) {
            editor.itemId = id
            editor.followUp = followUp
            editor.form = Vault.form(id, preset)
            editor.tried = false
            editor.alert = ""
            nameField.text = editor.form.title || ""
            numberField.text = editor.form.number || ""
            holderField.text = editor.form.holder || ""
            issuerField.text = editor.form.issuer || ""
            notesField.text = editor.form.notes || ""
        }
        function set(key, value) {
            const next = Object.assign({}, editor.form)
            next[key] = value
            editor.form = next
        }
        function collected() {
            const next = Object.assign({}, editor.form)
            next.title = nameField.text
            next.number = numberField.text
            next.holder = holderField.text
            next.issuer = issuerField.text
            next.notes = notesField.text
            return next
        }

        title: editor.itemId.length > 0 ? "Edit vault item" : "New vault item"
        description: "Documents, warranties, IDs and policies with their expiry dates. Everything here is encrypted, files too."
        submitText: editor.itemId.length > 0 ? "Save" : "Add to vault"
        onOpened: nameField.forceInputFocus()
        onSubmitted: {
            editor.tried = true
            const form = editor.collected()
            const problem = Vault.problem(form)
            editor.alert = problem
            if (problem.length > 0)
                return
            if (Vault.save(editor.itemId, form, editor.followUp).length > 0)
                editor.close()
        }
        onClosed: root.closed("item")

        ChoiceField {
            Layout.fillWidth: true
            label: "Type"
            options: Vault.kinds
            value: editor.form.kind || "id"
            onChosen: value => {
                editor.set("kind", value)
                if (editor.itemId.length === 0)
                    editor.set("remindDays", Vault.defaultRemindDays(value))
            }
        }
        FormField {
            id: nameField
            objectName: "vaultItemName"
            Layout.fillWidth: true
            label: "Name"
            maximumLength: 120
            placeholderText: editor.labels.namePlaceholder
            error: editor.tried && nameField.text.trim().length === 0 ? "Give it a name." : ""
        }
        GridLayout {
            Layout.fillWidth: true
            columns: editor.width >= 480 ? 2 : 1
            columnSpacing: 12
            rowSpacing: 14
            FormField {
                id: numberField
                objectName: "vaultItemNumber"
                Layout.fillWidth: true
                label: editor.labels.number
                maximumLength: 80
            }
            FormField {
                id: holderField
                Layout.fillWidth: true
                label: "Whose (optional)"
                placeholderText: "e.g. Sam"
                maximumLength: 80
            }
        }
        FormField {
            id: issuerField
            Layout.fillWidth: true
            label: editor.labels.issuer
            maximumLength: 120
        }
        GridLayout {
            Layout.fillWidth: true
            columns: editor.width >= 480 ? 2 : 1
            columnSpacing: 12
            rowSpacing: 14
            DatePicker {
                objectName: "vaultIssueDate"
                Layout.fillWidth: true
                label: editor.labels.issueDate
                date: editor.form.issueDate || ""
                onPicked: date => editor.set("issueDate", date)
            }
            DatePicker {
                objectName: "vaultExpiryDate"
                Layout.fillWidth: true
                label: editor.labels.expiryDate
                placeholder: "Never"
                date: editor.form.expiryDate || ""
                onPicked: date => editor.set("expiryDate", date)
            }
        }
        ChoiceField {
            Layout.fillWidth: true
            visible: (editor.form.expiryDate || "").length > 0
            label: "Remind me"
            options: Vault.reminderChoices(editor.form.remindDays === undefined ? 30 : editor.form.remindDays)
                         .map(c => ({ value: String(c.value), label: c.label }))
            value: String(editor.form.remindDays === undefined ? 30 : editor.form.remindDays)
            onChosen: value => editor.set("remindDays", parseInt(value))
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: (editor.form.expiryDate || "").length > 0
            text: "Shows on Today and in the Vault from then on."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        TextAreaField {
            id: notesField
            Layout.fillWidth: true
            label: "Notes (optional)"
        }
        FilesPanel {
            Layout.fillWidth: true
            visible: editor.itemId.length > 0
            files: editor.fileRows
            addLabel: "Attach scan or PDF"
            busy: attaching.running
            onAttachRequested: urls => {
                attaching.urls = urls
                attaching.start()
            }
            onOpenRequested: fileId => Vault.openFile(fileId)
            onDownloadRequested: (fileId, target) => Vault.downloadFile(fileId, target)
            onRemoveRequested: fileId => Vault.removeFile(editor.itemId, fileId)
        }
        // Lets "Encrypting…" paint before the files are read and sealed.
        Timer {
            id: attaching
            property var urls: []
            interval: 16
            onTriggered: Vault.attachFiles(editor.itemId, attaching.urls)
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: editor.itemId.length === 0
            text: "You can attach scans and PDFs after adding it."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    ConfirmDialog {
        id: confirm
        property string itemId
        onConfirmed: {
            if (Vault.deleteItem(confirm.itemId))
                confirm.close()
        }
        onClosed: root.closed("deleteItem")
    }
}
