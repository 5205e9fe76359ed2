import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// First run: choose a password, or get the data from a sync server.
Item {
    id: root
    property bool fromServer: false

    GateCard {
        id: createView
        anchors.fill: parent
        visible: !root.fromServer
        title: "Welcome to Quillor"
        subtitle: "Choose a password. Everything you store is encrypted with it on this device."

        function submit() {
            password.error = Lock.passwordProblem(password.text)
            confirm.error = password.error.length > 0 ? "" : Lock.confirmationProblem(password.text, confirm.text)
            if (password.error.length > 0) {
                password.forceInputFocus()
                return
            }
            if (confirm.error.length > 0) {
                confirm.forceInputFocus()
                return
            }
            Lock.setup(password.text)
        }

        Connections {
            target: Lock
            function onFinished(operation, ok, errorKind, message) {
                if (operation !== "setup")
                    return
                if (!ok)
                    Toasts.error(message, "Could not set up encryption.")
            }
        }

        PasswordField {
            id: password
            Layout.fillWidth: true
            label: "Password"
            enabled: !Lock.busy
            onAccepted: confirm.forceInputFocus()
            onTextChanged: error = ""
        }
        PasswordField {
            id: confirm
            Layout.fillWidth: true
            label: "Confirm password"
            enabled: !Lock.busy
            onAccepted: createView.submit()
            onTextChanged: error = ""
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: notice.implicitHeight + 20
            radius: 12
            color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, Theme.dark ? 0.18 : 0.12)
            Text {
                id: notice
                anchors.fill: parent
                anchors.margins: 10
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                text: "<b>Keep this password safe.</b> There is no way to recover it — without it, your data can't be decrypted."
                Accessible.name: "Keep this password safe. There is no way to recover it — without it, your data can't be decrypted."
            }
        }
        ActionButton {
            Layout.fillWidth: true
            kind: "primary"
            text: "Create vault"
            busyText: "Setting up"
            busy: Lock.busy && Lock.operation === "setup"
            enabled: !Lock.busy
            onClicked: createView.submit()
        }
        ActionButton {
            Layout.alignment: Qt.AlignHCenter
            kind: "plain"
            text: "I already use Quillor with a sync server"
            enabled: !Lock.busy
            onClicked: root.fromServer = true
        }
    }

    GateCard {
        id: serverView
        anchors.fill: parent
        visible: root.fromServer
        title: "Set up from your server"
        subtitle: "Get your data from your Quillor sync server. It is decrypted here with your password."

        function submit() {
            serverPassword.error = serverPassword.text.length === 0 ? "Enter the password you use on your other device." : ""
            if (serverPassword.error.length > 0) {
                serverPassword.forceInputFocus()
                return
            }
            Lock.setupFromServer(server.text, token.text, serverPassword.text, device.text)
        }

        Connections {
            target: Lock
            function onFinished(operation, ok, errorKind, message) {
                if (operation !== "setupFromServer")
                    return
                if (ok)
                    return
                if (errorKind === "wrongPassword") {
                    serverPassword.error = "That's not the password used on your other devices."
                } else {
                    Toasts.error(message, "Could not set up from the server.")
                }
            }
        }

        FormField {
            id: server
            Layout.fillWidth: true
            label: "Server address"
            placeholderText: "https://sync.example.com"
            enabled: !Lock.busy
        }
        PasswordField {
            id: token
            Layout.fillWidth: true
            label: "Sync token"
            enabled: !Lock.busy
        }
        PasswordField {
            id: serverPassword
            Layout.fillWidth: true
            label: "Your Quillor password"
            enabled: !Lock.busy
            onTextChanged: error = ""
        }
        FormField {
            id: device
            Layout.fillWidth: true
            label: "Name of this device"
            enabled: !Lock.busy
        }
        ActionButton {
            Layout.fillWidth: true
            kind: "primary"
            text: "Get my data"
            busyText: "Getting your data"
            busy: Lock.busy && Lock.operation === "setupFromServer"
            enabled: !Lock.busy
            onClicked: serverView.submit()
        }
        ActionButton {
            Layout.alignment: Qt.AlignHCenter
            kind: "plain"
            text: "Back"
            enabled: !Lock.busy
            onClicked: root.fromServer = false
        }
    }
}
