import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The goal module's dialogs, mounted once by the shell, following the
// GoalDialogs state: "goal" (payload "id", or "title" preset for a new one),
// "keyResult" and "milestone" ("goalId", "id"), "plan" ("goalId"),
// "checkin" ("id") and "deleteGoal" ("id", "title", "leave").
Item {
    id: root

    function sync() {
        const kind = GoalDialogs.kind
        const p = GoalDialogs.payload
        const dialogs = [[goalDialog, "goal"], [keyResultDialog, "keyResult"], [milestoneDialog, "milestone"],
                         [planDialog, "plan"], [checkinDialog, "checkin"], [deleteGoal, "deleteGoal"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
        if (kind === "goal" && !goalDialog.visible)
            goalDialog.openFor(p.id || "", p.title || "")
        else if (kind === "keyResult" && !keyResultDialog.visible)
            keyResultDialog.openFor(p.goalId, p.id || "")
        else if (kind === "milestone" && !milestoneDialog.visible)
            milestoneDialog.openFor(p.goalId, p.id || "")
        else if (kind === "plan" && !planDialog.visible)
            planDialog.openFor(p.goalId)
        else if (kind === "checkin" && !checkinDialog.visible)
            checkinDialog.openFor(p.id)
        else if (kind === "deleteGoal" && !deleteGoal.visible) {
            deleteGoal.goalId = p.id
            deleteGoal.leave = !!p.leave
            deleteGoal.title = "Delete “" + (p.title || "") + "”?"
            deleteGoal.open()
        }
    }
    function closed(ownKind) {
        if (GoalDialogs.kind === ownKind)
            GoalDialogs.close()
    }

    Connections {
        target: GoalDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    GoalDialog { id: goalDialog; onClosed: root.closed("goal") }
    KeyResultDialog { id: keyResultDialog; onClosed: root.closed("keyResult") }
    MilestoneDialog { id: milestoneDialog; onClosed: root.closed("milestone") }
    PlanDialog { id: planDialog; onClosed: root.closed("plan") }
    CheckinDialog { id: checkinDialog; onClosed: root.closed("checkin") }
    ConfirmDialog {
        id: deleteGoal
        objectName: "deleteGoalDialog"
        property string goalId
        property bool leave: false
        description: "Only the goal is deleted. Its linked tasks and habits stay as they are."
        confirmText: "Delete"
        onConfirmed: {
            Goals.deleteGoal(deleteGoal.goalId, deleteGoal.leave)
            deleteGoal.close()
        }
        onClosed: root.closed("deleteGoal")
    }
}
