import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

EditDialog {
    id: root
    title: "Change password"
    description: "Your data stays encrypted; only the password that unlocks it changes."
    submitText: "Change password"
    busy: Lock.busy && Lock.operation === "changePassword"

    function clearForm() {
        current.text = ""
        fresh.text = ""
        confirm.text = ""
        current.error = ""
        fresh.error = ""
        confirm.error = ""
    }

    onClosed: clearForm()
    onOpened: current.forceInputFocus()
    onSubmitted: {
        current.error = current.text.length === 0 ? "Enter your current password." : ""
        fresh.error = Lock.passwordProblem(fresh.text)
        confirm.error = fresh.error.length > 0 ? "" : Lock.confirmationProblem(fresh.text, confirm.text)
        if (current.error.length > 0 || fresh.error.length > 0 || confirm.error.length > 0)
            return
        Lock.changePassword(current.text, fresh.text)
    }

    Connections {
        target: Lock
        function onFinished(operation, ok, errorKind, message) {
            if (operation !== "changePassword")
                return
            if (ok) {
                Toasts.success("Password changed")
                root.close()
            } else if (errorKind === "wrongPassword") {
                current.error = "Your current password is not correct."
                current.forceInputFocus()
            } else {
                Toasts.error(message, "Could not change the password.")
            }
        }
    }

    PasswordField {
        id: current
        Layout.fillWidth: true
        label: "Current password"
        onTextChanged: error = ""
    }
    PasswordField {
        id: fresh
        Layout.fillWidth: true
        label: "New password"
        hint: "At least 8 characters."
        onTextChanged: error = ""
    }
    PasswordField {
        id: confirm
        Layout.fillWidth: true
        label: "Confirm new password"
        onTextChanged: error = ""
        onAccepted: root.submitted()
    }
}
