import QtQuick
import Quillor.Core
import Quillor.Ui

// The habit module's dialogs, mounted once by the shell. They follow the
// HabitDialogs state: "habit" (the editor) and "deleteHabit" (the
// confirmation). Closing a dialog clears the state.
Item {
    id: root

    function sync() {
        const kind = HabitDialogs.kind
        const payload = HabitDialogs.payload
        if (kind === "deleteHabit") {
            const texts = Habits.deleteConfirmation(payload.id || "")
            deleteHabit.habitId = payload.id || ""
            deleteHabit.title = texts.title
            deleteHabit.description = texts.description
        }
        const dialogs = [[editor, "habit"], [deleteHabit, "deleteHabit"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (HabitDialogs.kind === ownKind)
            HabitDialogs.close()
    }

    Connections {
        target: HabitDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    HabitEditorDialog {
        id: editor
        onClosed: root.closed("habit")
    }
    ConfirmDialog {
        id: deleteHabit
        property string habitId
        onConfirmed: {
            if (Habits.deleteHabit(deleteHabit.habitId))
                deleteHabit.close()
        }
        onClosed: root.closed("deleteHabit")
    }
}
