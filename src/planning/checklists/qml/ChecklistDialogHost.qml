import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The checklist module's dialogs, mounted once by the shell, following the
// ChecklistDialogs state: "newTemplate" (payload "name": a preset),
// "schedule" ("id"), "deleteTemplate" ("id") and "deleteRun" ("id").
Item {
    id: root

    function sync() {
        const kind = ChecklistDialogs.kind
        const payload = ChecklistDialogs.payload
        if (kind === "newTemplate" && !newTemplate.visible) {
            nameField.text = payload.name || ""
            newTemplate.alert = ""
            newTemplate.tried = false
        }
        if (kind === "deleteTemplate") {
            const texts = Checklists.deleteTemplateConfirmation(payload.id || "")
            deleteTemplate.templateId = payload.id || ""
            deleteTemplate.title = texts.title
            deleteTemplate.description = texts.description
        }
        if (kind === "deleteRun") {
            const texts = Checklists.deleteRunConfirmation(payload.id || "")
            deleteRun.runId = payload.id || ""
            deleteRun.title = texts.title
            deleteRun.description = texts.description
        }
        if (kind === "schedule" && !schedule.visible)
            schedule.templateId = payload.id || ""
        const dialogs = [[newTemplate, "newTemplate"], [schedule, "schedule"], [deleteTemplate, "deleteTemplate"],
                         [deleteRun, "deleteRun"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (ChecklistDialogs.kind === ownKind)
            ChecklistDialogs.close()
    }

    Connections {
        target: ChecklistDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: newTemplate
        property bool tried: false
        title: "New checklist template"
        description: "Name it first. Next you add sections and items, and can make it repeat."
        submitText: "Create"
        preferredWidth: 460
        onOpened: nameField.forceInputFocus()
        onSubmitted: {
            newTemplate.tried = true
            const problem = Checklists.nameProblem(nameField.text)
            if (problem.length > 0)
                return
            const id = Checklists.createTemplate(nameField.text)
            if (id.length > 0) {
                newTemplate.close()
                Router.navigate("/checklists/template/" + id)
            }
        }
        onClosed: root.closed("newTemplate")

        FormField {
            id: nameField
            Layout.fillWidth: true
            label: "Name"
            placeholderText: "e.g. Packing for a trip"
            error: newTemplate.tried ? Checklists.nameProblem(nameField.text) : ""
            onAccepted: newTemplate.submitted()
        }
    }

    ScheduleDialog {
        id: schedule
        onClosed: root.closed("schedule")
    }

    ConfirmDialog {
        id: deleteTemplate
        property string templateId
        onConfirmed: {
            const id = deleteTemplate.templateId
            if (Checklists.deleteTemplate(id)) {
                deleteTemplate.close()
                if (Router.path === "/checklists/template/" + id)
                    Router.navigate("/checklists?tab=templates")
            }
        }
        onClosed: root.closed("deleteTemplate")
    }

    ConfirmDialog {
        id: deleteRun
        property string runId
        onConfirmed: {
            const id = deleteRun.runId
            const wasFinished = Checklists.runCard(id).finished === true
            if (Checklists.deleteRun(id)) {
                deleteRun.close()
                if (Router.path === "/checklists/run/" + id)
                    Router.navigate("/checklists?tab=" + (wasFinished ? "history" : "active"))
            }
        }
        onClosed: root.closed("deleteRun")
    }
}
