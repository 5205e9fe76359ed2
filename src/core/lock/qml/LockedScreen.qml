import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

GateCard {
    id: root
    title: "Quillor is locked"
    subtitle: "Enter your password to unlock your data."

    function submit() {
        if (password.text.length === 0) {
            password.error = "Enter your password."
            password.forceInputFocus()
            return
        }
        password.error = ""
        Lock.unlock(password.text)
    }

    Connections {
        target: Lock
        function onFinished(operation, ok, errorKind, message) {
            if (operation === "unlock") {
                if (ok) {
                    password.text = ""
                    return
                }
                if (errorKind !== "wrongPassword")
                    Toasts.error(message, "Could not unlock.")
                password.error = message.length > 0 ? message : "Could not unlock."
                password.forceInputFocus()
                password.input.selectAll()
            }
        }
    }

    Component.onCompleted: password.forceInputFocus()

    PasswordField {
        id: password
        Layout.fillWidth: true
        label: "Password"
        enabled: !Lock.busy
        onAccepted: root.submit()
        onTextChanged: error = ""
    }
    ActionButton {
        Layout.fillWidth: true
        kind: "primary"
        text: "Unlock"
        busyText: "Unlocking"
        busy: Lock.busy && Lock.operation === "unlock"
        enabled: !Lock.busy
        onClicked: root.submit()
    }
    ActionButton {
        Layout.alignment: Qt.AlignHCenter
        kind: "plain"
        text: "Forgot password?"
        enabled: !Lock.busy
        onClicked: eraseDialog.open()
    }

    ConfirmDialog {
        id: eraseDialog
        title: "Erase everything?"
        description: "Without your password your data can't be decrypted. You can erase all data on this device and start over. This cannot be undone."
        confirmText: "Erase"
        typedConfirmation: true
        busy: Lock.busy && Lock.operation === "erase"
        onConfirmed: Lock.eraseEverything()
    }
}
