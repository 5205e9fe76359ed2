import QtQuick
import Quillor.Core
import Quillor.Ui

// The category dialogs, mounted once by the shell: "category" (the editor)
// and "deleteCategory" (the confirmation). Closing a dialog clears the state.
Item {
    id: root

    function sync() {
        const kind = BudgetDialogs.kind
        const payload = BudgetDialogs.payload
        if (kind === "deleteCategory") {
            const texts = Budgets.deleteConfirmation(payload.id || "")
            deleteCategory.categoryId = payload.id || ""
            deleteCategory.title = texts.title
            deleteCategory.description = texts.description
        }
        const dialogs = [[editor, "category"], [deleteCategory, "deleteCategory"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (BudgetDialogs.kind === ownKind)
            BudgetDialogs.close()
    }

    Connections {
        target: BudgetDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    CategoryEditorDialog {
        id: editor
        onClosed: root.closed("category")
    }
    ConfirmDialog {
        id: deleteCategory
        property string categoryId
        onConfirmed: {
            if (Budgets.deleteCategory(deleteCategory.categoryId))
                deleteCategory.close()
        }
        onClosed: root.closed("deleteCategory")
    }
}
