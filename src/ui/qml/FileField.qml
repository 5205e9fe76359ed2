import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core

// One attached file of a form (a CV, a certificate): "Attach file" while
// there is none; otherwise its name and size with a download button
// (a save dialog proposing the name made safe) and a remove button that
// only unlinks it from the form. The owner stores and deletes the files.
//
// `file` is {id, name, safeName, sizeText}, or empty for none.
ColumnLayout {
    id: root
    property string label
    property var file: ({})
    property bool busy: false
    property string error
    readonly property bool attached: !!root.file && (root.file.id || "").length > 0

    signal attachRequested(url fileUrl)
    signal downloadRequested(string fileId, url target)
    signal removeRequested()

    spacing: 6

    Text {
        textFormat: Text.PlainText
        visible: root.label.length > 0
        text: root.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    Rectangle {
        Layout.fillWidth: true
        visible: root.attached
        implicitHeight: 48
        radius: 10
        color: Theme.surface
        border.width: 1
        border.color: Theme.separator
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 6
            spacing: 8
            Icon {
                name: "file"
                size: 18
                color: Theme.secondaryText
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.attached ? root.file.name : ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    elide: Text.ElideMiddle
                }
                Text {
                    textFormat: Text.PlainText
                    text: root.attached ? root.file.sizeText : ""
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            IconAction {
                iconName: "download"
                name: "Download " + (root.attached ? root.file.name : "")
                onClicked: {
                    saveDialog.selectedFile = saveDialog.currentFolder + "/" + encodeURIComponent(root.file.safeName)
                    saveDialog.open()
                }
            }
            IconAction {
                iconName: "x"
                name: "Remove " + (root.attached ? root.file.name : "")
                onClicked: root.removeRequested()
            }
        }
    }
    ActionButton {
        visible: !root.attached
        iconName: "paperclip"
        text: "Attach file"
        Accessible.name: "Attach file" + (root.label.length > 0 ? " (" + root.label + ")" : "")
        busy: root.busy
        busyText: "Encrypting…"
        enabled: !root.busy
        onClicked: openDialog.open()
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.error.length > 0
        text: root.error
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    FileDialog {
        id: openDialog
        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFile
        onAccepted: root.attachRequested(openDialog.selectedFile)
    }
    FileDialog {
        id: saveDialog
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        onAccepted: root.downloadRequested(root.file.id, saveDialog.selectedFile)
    }
}
