import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Unlock backup": the password of a sealed backup file, before its preview.
EditDialog {
    id: root
    objectName: "unlockBackupDialog"
    title: "Unlock backup"
    description: "“" + DataPage.unlockFileName + "” is encrypted with AES-256. Enter the password you chose when you made it."
    submitText: "Unlock"
    busyText: "Unlocking…"
    busy: DataPage.action === "unlock"
    preferredWidth: 460

    onOpened: {
        password.text = ""
        password.input.forceActiveFocus()
    }
    onSubmitted: DataPage.unlock(password.text)
    onCancelled: DataPage.cancelUnlock()
    onClosed: {
        password.text = ""
        if (DataPage.unlockOpen)
            DataPage.cancelUnlock()
    }

    PasswordField {
        id: password
        objectName: "backupPasswordInput"
        Layout.fillWidth: true
        label: "Password of this backup"
        error: DataPage.unlockError
        input.onAccepted: root.submitted()
    }
}
