import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The meals dialogs, mounted once by the shell, following MealsDialogs:
// "recipe" ("id", a preset "title" or pasted "text"), "import",
// "deleteRecipe" ("id"), "plan" ("date", "slot", "recipeId"), "entry"
// ("id"), "item" ("id"), "clearWeek" and "clearList".
Item {
    id: root

    function sync() {
        const kind = MealsDialogs.kind
        const payload = MealsDialogs.payload
        if (kind === "recipe" && !editor.visible) {
            if (payload.text !== undefined)
                editor.fill(Recipes.openImported(payload.text))
            else
                editor.fill(Recipes.openEditor(payload.id || "", payload.title || ""))
        }
        if (kind === "import" && !importer.visible)
            importer.reset()
        if (kind === "plan" && !planner.visible)
            planner.load(payload)
        if (kind === "entry" && !entry.visible)
            entry.entryId = payload.id || ""
        if (kind === "item" && !item.visible)
            item.load(payload.id || "")
        if (kind === "deleteRecipe") {
            const t = Recipes.deleteConfirmation(payload.id || "")
            confirmRecipe.recordId = payload.id || ""
            confirmRecipe.title = t.title
            confirmRecipe.description = t.description
        }
        if (kind === "clearWeek") {
            const t = MealPlan.clearWeekConfirmation()
            confirmWeek.title = t.title
            confirmWeek.description = t.description
        }
        if (kind === "clearList") {
            const t = Shopping.clearAllConfirmation()
            confirmList.title = t.title
            confirmList.description = t.description
        }
        const dialogs = [[editor, "recipe"], [importer, "import"], [planner, "plan"], [entry, "entry"],
                         [item, "item"], [confirmRecipe, "deleteRecipe"], [confirmWeek, "clearWeek"],
                         [confirmList, "clearList"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (MealsDialogs.kind === ownKind)
            MealsDialogs.close()
    }

    Connections {
        target: MealsDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    RecipeEditorDialog {
        id: editor
        objectName: "recipeEditor"
        onClosed: root.closed("recipe")
    }
    ImportDialog {
        id: importer
        objectName: "importDialog"
        onClosed: root.closed("import")
        onCheckRequested: text => MealsDialogs.open("recipe", { text: text })
    }
    PlanDialog {
        id: planner
        objectName: "planDialog"
        onClosed: root.closed("plan")
    }
    EntryDialog {
        id: entry
        objectName: "entryDialog"
        onClosed: root.closed("entry")
    }
    ItemDialog {
        id: item
        objectName: "itemDialog"
        onClosed: root.closed("item")
    }
    ConfirmDialog {
        id: confirmRecipe
        objectName: "confirmDeleteRecipe"
        property string recordId
        confirmText: "Delete recipe"
        onConfirmed: {
            if (Recipes.deleteRecipe(confirmRecipe.recordId)) {
                confirmRecipe.close()
                Router.navigate("/meals")
            }
        }
        onClosed: root.closed("deleteRecipe")
    }
    ConfirmDialog {
        id: confirmWeek
        objectName: "confirmClearWeek"
        confirmText: "Clear week"
        onConfirmed: if (MealPlan.clearWeek()) confirmWeek.close()
        onClosed: root.closed("clearWeek")
    }
    ConfirmDialog {
        id: confirmList
        objectName: "confirmClearList"
        confirmText: "Clear list"
        onConfirmed: if (Shopping.clearAll()) confirmList.close()
        onClosed: root.closed("clearList")
    }
}
