import QtQuick
import Quillor.Core
import Quillor.Ui

// The task module's dialogs, mounted once by the shell. They follow the
// TaskDialogs state: "task" (the editor), "list" (the list editor),
// "deleteTasks" and "deleteList" (the confirmations). Closing a dialog
// clears the state.
Item {
    id: root

    function sync() {
        const kind = TaskDialogs.kind
        const payload = TaskDialogs.payload
        if (kind === "deleteTasks") {
            const texts = TaskActions.deleteConfirmation(payload.ids || [])
            deleteTasks.ids = payload.ids || []
            deleteTasks.title = texts.title
            deleteTasks.description = texts.description
        } else if (kind === "deleteList") {
            const texts = TaskActions.listDeleteConfirmation(payload.id || "")
            deleteList.listId = payload.id || ""
            deleteList.title = texts.title
            deleteList.description = texts.description
        }
        const dialogs = [[taskEditor, "task"], [listEditor, "list"], [deleteTasks, "deleteTasks"], [deleteList, "deleteList"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (TaskDialogs.kind === ownKind)
            TaskDialogs.close()
    }

    Connections {
        target: TaskDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    TaskEditorDialog {
        id: taskEditor
        onClosed: root.closed("task")
    }
    ListEditorDialog {
        id: listEditor
        onClosed: root.closed("list")
    }
    ConfirmDialog {
        id: deleteTasks
        property var ids: []
        onConfirmed: {
            if (TaskActions.deleteTasks(deleteTasks.ids))
                deleteTasks.close()
        }
        onClosed: root.closed("deleteTasks")
    }
    ConfirmDialog {
        id: deleteList
        property string listId
        onConfirmed: {
            if (TaskActions.deleteList(deleteList.listId))
                deleteList.close()
        }
        onClosed: root.closed("deleteList")
    }
}
