import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The sync page (/sync): connect a server (and join another device's data),
// or, once connected, the status, the readable PostgreSQL copy, disconnect
// and erasing the server copy. Server texts are shown as plain text.
FocusScope {
    id: root
    objectName: "syncPage"
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    // "connect" or "join" while not connected.
    property string view: "connect"
    // Bumped every 30 seconds so the last-sync text moves on.
    property int tick: 0

    function toneColour(status) {
        switch (status) {
        case "syncing": return Theme.accent
        case "offline": return Theme.warning
        case "error": return Theme.danger
        case "idle": return Theme.success
        }
        return Theme.secondaryText
    }
    function statusText() {
        const n = Sync.pending
        const waiting = n + (n === 1 ? " change" : " changes") + " waiting"
        switch (Sync.status) {
        case "syncing": return "Syncing…"
        case "offline": return n > 0 ? "Offline, " + waiting : "Offline"
        case "error": return "Sync problem"
        case "idle": return n > 0 ? waiting : "Synced"
        }
        return "Sync is off"
    }
    function submitConnect() {
        address.error = Sync.addressProblem(address.text)
        token.error = Sync.tokenProblem(token.text)
        device.error = Sync.deviceNameProblem(device.text)
        if (address.error.length > 0) { address.input.forceActiveFocus(); return }
        if (token.error.length > 0) { token.input.forceActiveFocus(); return }
        if (device.error.length > 0) { device.input.forceActiveFocus(); return }
        Sync.connectServer(address.text, token.text, device.text, "")
    }
    function submitJoin() {
        joinPassword.error = joinPassword.text.length === 0 ? "Enter the password you use on your other device." : ""
        if (joinPassword.error.length > 0) { joinPassword.input.forceActiveFocus(); return }
        Sync.connectServer(address.text, token.text, device.text, joinPassword.text)
    }

    Timer {
        interval: 30000
        repeat: true
        running: Sync.connected
        onTriggered: root.tick++
    }

    Connections {
        target: Sync
        function onFinished(operation, result, errorKind, message) {
            if (operation !== "connect")
                return
            if (result === "needsServerPassword") {
                root.view = "join"
                joinPassword.text = ""
                joinPassword.error = ""
                return
            }
            if (result.length > 0) {
                root.view = "connect"
                token.text = ""
                joinPassword.text = ""
                return
            }
            if (errorKind === "wrongPassword") {
                joinPassword.error = "That's not the password used on your other device."
            } else if (errorKind === "validation") {
                address.error = Sync.addressProblem(address.text)
                token.error = Sync.tokenProblem(token.text)
                device.error = Sync.deviceNameProblem(device.text)
            } else {
                Toasts.error(message, "Could not connect to the sync server.")
            }
        }
    }

    ConfirmDialog {
        id: mirrorConfirm
        objectName: "mirrorConfirm"
        title: "Keep a readable copy?"
        description: "Your data will also be stored NOT encrypted in the PostgreSQL database set up on your server. Anyone who can open that database can read it. Your encrypted sync keeps working as before."
        confirmText: "Turn on"
        destructive: false
        onConfirmed: {
            close()
            Sync.setMirror(true)
        }
    }
    ConfirmDialog {
        id: disconnectConfirm
        objectName: "disconnectConfirm"
        title: "Disconnect this device?"
        description: "This device stops syncing. Nothing is deleted here or on the server. You can connect again later."
        confirmText: "Disconnect"
        onConfirmed: {
            close()
            Sync.disconnectServer()
        }
    }
    ConfirmDialog {
        id: eraseConfirm
        objectName: "eraseConfirm"
        title: "Erase the server copy?"
        description: "Deletes all Quillor data on the sync server (and its readable copy) and disconnects this device. Data on your devices is kept. This cannot be undone."
        confirmText: "Erase"
        typedConfirmation: true
        onConfirmed: {
            close()
            Sync.eraseServer()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    component Heading: ColumnLayout {
        property string title
        property string description
        Layout.fillWidth: true
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: parent.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            visible: text.length > 0
            text: parent.description
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }
    component Line: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
    component InfoRow: RowLayout {
        property string title
        property string hint
        property string value
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Line { text: parent.parent.title }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: parent.parent.hint
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        Text {
            text: parent.value
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            elide: Text.ElideMiddle
            Layout.maximumWidth: root.wide ? 360 : 180
        }
    }
    component SafetyCard: Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 10
            Heading { title: "How sync keeps your data safe" }
            Repeater {
                model: ["Everything is AES-256 encrypted on this device before it is sent. The server only stores locked data and can't read it.",
                    "Only your own server is used. Nothing goes to anyone else.",
                    "Works offline: changes wait on this device and are sent when you are back online.",
                    "If the same item is changed on two devices, the most recent edit wins."]
                delegate: RowLayout {
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 8
                    Icon { name: "shield-check"; color: Theme.success; Layout.alignment: Qt.AlignTop }
                    Line { text: parent.modelData; font.pixelSize: 13 }
                }
            }
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: page
            x: Math.max(root.sideMargin, (scroller.width - 760) / 2)
            y: root.wide ? 20 : 8
            width: Math.min(760, scroller.width - 2 * root.sideMargin)
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Sync"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.wide ? 28 : 24
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "syncSubtitle"
                    Layout.fillWidth: true
                    text: Sync.connected ? "This device: " + Sync.deviceName
                                         : "Keep your devices in step through your own server"
                    textFormat: Text.PlainText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }

            // --- not connected: connect -------------------------------------------
            Card {
                Layout.fillWidth: true
                visible: !Sync.connected && root.view === "connect"
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Connect a sync server"
                        description: "Use the address and token of the Quillor sync server on your VPS or NAS. The setup guide explains how to start one."
                    }
                    FormField {
                        id: address
                        objectName: "addressField"
                        Layout.fillWidth: true
                        label: "Server address"
                        placeholderText: "sync.example.com"
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    }
                    FormField {
                        id: token
                        objectName: "tokenField"
                        Layout.fillWidth: true
                        label: "Sync token"
                        hint: "The SYNC_TOKEN from the server's .env file"
                        echoMode: TextInput.Password
                    }
                    FormField {
                        id: device
                        objectName: "deviceField"
                        Layout.fillWidth: true
                        label: "Name of this device"
                        text: Sync.defaultDeviceName()
                    }
                    ActionButton {
                        objectName: "connectButton"
                        kind: "primary"
                        text: "Connect"
                        busyText: "Connecting"
                        busy: Sync.operation === "connect"
                        enabled: Sync.operation.length === 0
                        onClicked: root.submitConnect()
                    }
                }
            }

            // --- not connected: join another device's data --------------------------
            Card {
                Layout.fillWidth: true
                visible: !Sync.connected && root.view === "join"
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        objectName: "joinHeading"
                        title: "Join your other devices"
                        description: "This server already holds Quillor data from another device. Enter the password you use there. This device will switch to that password, and what you have here is merged with the server."
                    }
                    PasswordField {
                        id: joinPassword
                        objectName: "joinPasswordField"
                        Layout.fillWidth: true
                        label: "Password of your other device"
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "After this, unlock Quillor on this device with <b>that</b> password. Your current password here stops working."
                        textFormat: Text.StyledText
                        color: Theme.warning
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        spacing: 8
                        ActionButton {
                            objectName: "joinBackButton"
                            kind: "plain"
                            text: "Back"
                            enabled: Sync.operation.length === 0
                            onClicked: root.view = "connect"
                        }
                        ActionButton {
                            objectName: "joinButton"
                            kind: "primary"
                            text: "Join and merge"
                            busyText: "Joining"
                            busy: Sync.operation === "connect"
                            enabled: Sync.operation.length === 0
                            onClicked: root.submitJoin()
                        }
                    }
                }
            }

            // --- connected ------------------------------------------------------------
            Card {
                Layout.fillWidth: true
                visible: Sync.connected
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading { title: "Status" }
                    RowLayout {
                        spacing: 8
                        Icon {
                            name: Sync.status === "syncing" ? "refresh-cw" : Sync.status === "idle" ? "circle-check" : "circle-alert"
                            color: root.toneColour(Sync.status)
                            RotationAnimation on rotation {
                                running: Sync.status === "syncing"
                                loops: Animation.Infinite
                                from: 0; to: 360; duration: 1200
                            }
                        }
                        Line {
                            objectName: "statusText"
                            text: root.statusText()
                            color: root.toneColour(Sync.status)
                            font.weight: Font.DemiBold
                        }
                    }
                    Line {
                        objectName: "lastSyncText"
                        text: { root.tick; Sync.lastSyncAt; return "Last sync: " + Sync.lastSyncText() }
                        color: Theme.secondaryText
                    }
                    Line {
                        objectName: "syncErrorText"
                        visible: Sync.status === "error" || Sync.status === "offline"
                        text: Sync.status === "error" ? Sync.error
                              : "You can keep working. Changes are saved on this device and sent when the server can be reached again."
                        color: Sync.status === "error" ? Theme.danger : Theme.secondaryText
                    }
                    ActionButton {
                        objectName: "syncNowButton"
                        kind: "primary"
                        text: "Sync now"
                        iconName: "refresh-cw"
                        enabled: Sync.status !== "syncing" && Sync.operation.length === 0
                        onClicked: Sync.syncNow(false)
                    }
                    InfoRow { title: "Server"; value: Sync.serverShown }
                    InfoRow {
                        objectName: "pendingRow"
                        title: "Waiting to be sent"
                        hint: "Changes on this device the server hasn't got yet"
                        value: String(Sync.pending)
                    }
                }
            }
            Card {
                Layout.fillWidth: true
                visible: Sync.connected
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Heading {
                            title: "Readable PostgreSQL copy"
                            description: "Optional. Also keeps a plain copy in the PostgreSQL database set on the server (MIRROR_DATABASE_URL, on your VPS or NAS), so you can query it with SQL tools. The encrypted sync is unaffected."
                        }
                        Badge {
                            Layout.alignment: Qt.AlignTop
                            text: "Not encrypted"
                            tint: Theme.warning
                        }
                    }
                    SwitchRow {
                        objectName: "mirrorSwitch"
                        Layout.fillWidth: true
                        text: "Keep a readable copy"
                        hint: Sync.mirror ? "On: anyone with access to that database can read your data."
                                          : "Off: the server only holds encrypted data."
                        checked: Sync.mirror
                        enabled: Sync.operation.length === 0
                        onToggled: {
                            const wanted = checked
                            checked = Qt.binding(() => Sync.mirror)
                            if (wanted)
                                mirrorConfirm.open()
                            else
                                Sync.setMirror(false)
                        }
                    }
                }
            }
            Card {
                Layout.fillWidth: true
                visible: Sync.connected
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Connection"
                        description: "Disconnecting keeps all data on this device and on the server. Erasing removes the server copy for all devices; data on your devices stays."
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        ActionButton {
                            objectName: "disconnectButton"
                            text: "Disconnect this device"
                            busy: Sync.operation === "disconnect"
                            enabled: Sync.operation.length === 0
                            onClicked: disconnectConfirm.open()
                        }
                        ActionButton {
                            objectName: "eraseButton"
                            kind: "plainDestructive"
                            text: "Erase server copy"
                            busy: Sync.operation === "erase"
                            enabled: Sync.operation.length === 0
                            onClicked: eraseConfirm.open()
                        }
                    }
                }
            }

            SafetyCard {}
        }
    }
}
