import QtQuick
import QtQuick.Layouts
import Quillor.Core

// Asks before something that cannot be taken back. Opening focuses Cancel.
// Confirming emits confirmed(); the caller does the work (setting busy while
// it runs) and closes the dialog, or leaves it open. With
// typedConfirmation the user must type ERASE first.
ModalSheet {
    id: root
    property string title
    property string description
    property string confirmText: "Delete"
    property string cancelText: "Cancel"
    property bool destructive: true
    property bool typedConfirmation: false
    readonly property string typedText: typed.text
    signal confirmed()

    onOpened: cancelButton.forceActiveFocus()
    onClosed: typed.text = ""

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            visible: root.description.length > 0
            text: root.description
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            lineHeight: 1.15
            wrapMode: Text.Wrap
        }
        FormField {
            id: typed
            Layout.fillWidth: true
            visible: root.typedConfirmation
            placeholderText: "Type ERASE to confirm"
            enabled: !root.busy
            onAccepted: confirmButton.clicked()
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 10
            Item { Layout.fillWidth: true }
            ActionButton {
                id: cancelButton
                text: root.cancelText
                kind: "secondary"
                enabled: !root.busy
                onClicked: root.close()
            }
            ActionButton {
                id: confirmButton
                text: root.confirmText
                kind: root.destructive ? "destructive" : "primary"
                busy: root.busy
                onClicked: {
                    if (root.typedConfirmation && !App.isEraseConfirmation(typed.text)) {
                        Toasts.error("Type ERASE to confirm.")
                        return
                    }
                    root.confirmed()
                }
            }
        }
    }
}
