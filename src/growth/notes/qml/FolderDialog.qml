import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "New folder" / "Rename folder".
EditDialog {
    id: dialog
    objectName: "folderDialog"
    property string folderId
    property bool tried: false
    title: dialog.folderId.length > 0 ? "Rename folder" : "New folder"
    preferredWidth: 420
    function openFor(id, name) {
        dialog.folderId = id
        nameField.text = name
        dialog.tried = false
        dialog.open()
    }
    onOpened: nameField.forceInputFocus()
    onSubmitted: {
        dialog.tried = true
        if (Notes.folderNameError(nameField.text, dialog.folderId).length > 0)
            return
        if (Notes.saveFolder(dialog.folderId, nameField.text))
            dialog.close()
    }

    FormField {
        id: nameField
        objectName: "folderName"
        Layout.fillWidth: true
        label: "Name"
        placeholderText: "e.g. Recipes"
        maximumLength: 61
        error: dialog.tried ? Notes.folderNameError(nameField.text, dialog.folderId) : ""
        onAccepted: dialog.submitted()
    }
}
