import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "Backup & export" (/data): full backup (sealed or plain), restore and
// import with its preview, the SQLite file, and the backup reminder. One
// action runs at a time; files are chosen in the system's file dialog.
FocusScope {
    id: root
    objectName: "dataPage"
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property bool encrypt: true
    // What the open file dialog is for: "backup", "sealed", "sqlite", "recovery" or "import".
    property string purpose

    // The file the user chose in the file dialog for the current purpose.
    function fileChosen(purpose, url) {
        switch (purpose) {
        case "sealed": DataPage.saveBackup(url, true, password.text); break
        case "backup": DataPage.saveBackup(url, false, ""); break
        case "sqlite": DataPage.saveSqlite(url); break
        case "recovery": DataPage.saveRecovery(url); break
        case "import": DataPage.readFile(url); break
        case "calendar": DataPage.saveCalendar(url); break
        default:
            if (purpose.startsWith("csv:"))
                DataPage.saveSpreadsheet(purpose.substring(4), url)
        }
    }
    function chooseSave(purpose) {
        root.purpose = purpose
        saveDialog.currentFile = DataPage.suggestedFile(purpose)
        saveDialog.open()
    }
    function downloadBackup() {
        if (root.encrypt && !DataPage.checkBackupPassword(password.text, confirm.text)) {
            if (DataPage.passwordError.length > 0)
                password.input.forceActiveFocus()
            else
                confirm.input.forceActiveFocus()
            return
        }
        root.chooseSave(root.encrypt ? "sealed" : "backup")
    }

    Connections {
        target: DataPage
        function onClearPasswords() {
            password.text = ""
            confirm.text = ""
        }
        function onUnlockChanged() {
            if (DataPage.unlockOpen && !unlockDialog.opened)
                unlockDialog.open()
            else if (!DataPage.unlockOpen && unlockDialog.opened)
                unlockDialog.close()
        }
        function onPreviewChanged() {
            if (DataPage.previewOpen && !previewDialog.opened)
                previewDialog.open()
            else if (!DataPage.previewOpen && previewDialog.opened)
                previewDialog.close()
        }
        function onRecoveryChanged() {
            if (DataPage.recoveryOpen && !recoveryDialog.opened)
                recoveryDialog.open()
            else if (!DataPage.recoveryOpen && recoveryDialog.opened)
                recoveryDialog.close()
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "saveFileDialog"
        // The page is created before it is placed in the window.
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: root.purpose === "sqlite" ? ["SQLite files (*.sqlite)"]
                   : root.purpose === "calendar" ? ["Calendar files (*.ics)"]
                   : root.purpose.startsWith("csv:") ? ["CSV files (*.csv)"]
                   : ["Quillor backups (*.json)"]
        onAccepted: root.fileChosen(root.purpose, saveDialog.selectedFile)
    }
    FileDialog {
        id: openDialog
        objectName: "openFileDialog"
        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFile
        nameFilters: ["Quillor backups (*.json *.sqlite *.sqlite3 *.db)", "All files (*)"]
        onAccepted: root.fileChosen("import", openDialog.selectedFile)
    }

    UnlockBackupDialog { id: unlockDialog }
    ImportPreviewDialog { id: previewDialog }
    ImportRecoveryDialog {
        id: recoveryDialog
        onSaveRequested: root.chooseSave("recovery")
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
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: parent.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: parent.description
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    component ActionRow: GridLayout {
        property string title
        property string hint
        property bool unencrypted: false
        default property alias action: slot.data
        Layout.fillWidth: true
        columns: root.wide ? 2 : 1
        columnSpacing: 16
        rowSpacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    text: parent.parent.parent.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
                Badge {
                    visible: parent.parent.parent.unencrypted
                    text: "Not encrypted"
                    tint: Theme.warning
                }
                // Keeps the action on the right when there is no hint.
                Item { Layout.fillWidth: true }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: parent.parent.hint
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: slot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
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
                    text: "Backup & export"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.wide ? 28 : 24
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "lastBackupText"
                    Layout.fillWidth: true
                    text: DataPage.lastBackupText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }

            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Full backup"
                        description: "A backup holds all your tasks, bills, habits, goals, journal, notes, checklists and vehicles, plus your settings. Keep it somewhere safe, like a USB stick or your NAS."
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        SwitchRow {
                            id: encryptSwitch
                            Layout.fillWidth: true
                            text: "Encrypt the backup"
                            hint: root.encrypt ? "AES-256 encrypted with a password you choose. You need it to restore."
                                               : "Anyone who gets the file can read everything in it."
                            checked: root.encrypt
                            enabled: !DataPage.busy
                            onToggled: root.encrypt = checked
                        }
                    }
                    Badge {
                        visible: !root.encrypt
                        text: "Not encrypted"
                        tint: Theme.warning
                    }
                    PasswordField {
                        id: password
                        objectName: "backupPassword"
                        Layout.fillWidth: true
                        visible: root.encrypt
                        enabled: !DataPage.busy
                        label: "Backup password"
                        hint: "It can differ from your app password."
                        error: DataPage.passwordError
                        input.onAccepted: confirm.input.forceActiveFocus()
                    }
                    PasswordField {
                        id: confirm
                        objectName: "backupConfirm"
                        Layout.fillWidth: true
                        visible: root.encrypt
                        enabled: !DataPage.busy
                        label: "Confirm password"
                        error: DataPage.confirmError
                        input.onAccepted: root.downloadBackup()
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: root.encrypt
                        text: "There is no way to open the backup without this password, so store it safely."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                    ActionButton {
                        kind: "primary"
                        text: root.encrypt ? "Download encrypted backup" : "Download backup (not encrypted)"
                        busyText: root.encrypt ? "Encrypting…" : "Saving…"
                        busy: DataPage.action === "backup"
                        enabled: DataPage.hasRecords && !DataPage.busy
                        iconName: "download"
                        onClicked: root.downloadBackup()
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Restore or import"
                        description: "Accepts Quillor backups (.json, encrypted or not) and Quillor SQLite files. You'll see a preview and can choose to merge or replace before anything changes."
                    }
                    ActionRow {
                        title: "Import a file"
                        hint: "Nothing changes until you confirm, and you can undo it afterwards."
                        ActionButton {
                            text: "Choose file…"
                            busyText: "Reading…"
                            busy: DataPage.action === "read" || DataPage.action === "unlock"
                            enabled: !DataPage.busy
                            iconName: "upload"
                            onClicked: openDialog.open()
                        }
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "SQL database (SQLite)"
                        description: "One table per module, readable in any SQL tool such as DB Browser for SQLite, DBeaver or TablePlus. Rows you add or edit there can be imported back above. A live PostgreSQL copy on your VPS or NAS comes with sync in Phase 6."
                    }
                    ActionRow {
                        title: "Download SQLite file"
                        hint: "Counts as a full backup."
                        unencrypted: true
                        ActionButton {
                            text: "Download .sqlite"
                            busyText: "Building…"
                            busy: DataPage.action === "sqlite"
                            enabled: DataPage.hasRecords && !DataPage.busy
                            iconName: "database"
                            onClicked: root.chooseSave("sqlite")
                        }
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Calendar (.ics)"
                        description: "Import into Apple Calendar, Google Calendar or Outlook. Repeating tasks, bills and deadlines keep repeating there, and deadline reminders become calendar alerts. This is a one-time copy: later changes in Quillor are not sent."
                    }
                    Repeater {
                        model: [
                            { key: "tasks", label: "Open tasks with a due date", hint: "" },
                            { key: "bills", label: "Bills and subscriptions", hint: "" },
                            { key: "deadlines", label: "Deadlines, with their reminders", hint: "" },
                            { key: "vehicles", label: "Vehicle reminders", hint: "APK, service, tyres and insurance, with an alert a week before." },
                            { key: "home", label: "Home and Vault", hint: "Maintenance jobs, last days to cancel contracts, and document expiry dates." },
                            { key: "travel", label: "Trips and bookings", hint: "Each trip's start and every flight, stay and activity." }
                        ]
                        delegate: SwitchRow {
                            required property var modelData
                            objectName: "calendarChoice:" + modelData.key
                            Layout.fillWidth: true
                            text: modelData.label
                            hint: modelData.hint
                            enabled: !DataPage.busy
                            checked: DataPage.calendarChoice(modelData.key)
                            onToggled: DataPage.setCalendarChoice(modelData.key, checked)
                        }
                    }
                    ActionRow {
                        objectName: "calendarRow"
                        title: DataPage.calendarEventsText
                        hint: ""
                        unencrypted: true
                        ActionButton {
                            objectName: "downloadCalendar"
                            text: "Download .ics"
                            busyText: "Building…"
                            busy: DataPage.action === "calendar"
                            enabled: DataPage.calendarEvents > 0 && !DataPage.busy
                            iconName: "download"
                            onClicked: root.chooseSave("calendar")
                        }
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    Heading {
                        title: "Spreadsheets (CSV)"
                        description: DataPage.spreadsheetDescription
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            textFormat: Text.PlainText
                            text: "One file per module."
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                        Badge {
                            text: "Not encrypted"
                            tint: Theme.warning
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Repeater {
                        model: DataPage.spreadsheetRows
                        delegate: RowLayout {
                            required property var modelData
                            objectName: "spreadsheet:" + modelData.key
                            Layout.fillWidth: true
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: modelData.label
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    elide: Text.ElideRight
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: modelData.rowsText
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                }
                            }
                            ActionButton {
                                objectName: "csv:" + modelData.key
                                text: "CSV"
                                busyText: "Saving…"
                                busy: DataPage.action === "csv" && root.purpose === "csv:" + modelData.key
                                enabled: modelData.rows > 0 && !DataPage.busy
                                iconName: "download"
                                Accessible.name: "Download " + modelData.label + " as CSV"
                                onClicked: root.chooseSave("csv:" + modelData.key)
                            }
                        }
                    }
                }
            }

            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Heading { title: "Reminder" }
                    SwitchRow {
                        Layout.fillWidth: true
                        text: "Remind me to back up"
                        hint: "Shows a reminder on Today when your last backup is 30 or more days old."
                        checked: DataPage.reminder
                        onToggled: DataPage.setReminder(checked)
                    }
                }
            }
        }
    }
}
