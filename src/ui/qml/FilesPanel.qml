import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core

// The attached files of a record (a vault item, an appliance, a booking):
// each file with its thumbnail ("image://attachments/<id>", decoded off the
// GUI thread) or a file icon, its name (which opens it), its size, and the
// download and remove buttons; below them the add button, which takes
// several files at once and reads "Encrypting…" while it works.
//
// The owner hands in `files` ([{id, name, isImage, sizeText, canOpen}]) and
// handles the signals.
ColumnLayout {
    id: root
    property var files: []
    property string addLabel: "Attach file"
    property string emptyText: ""
    property bool busy: false

    signal attachRequested(var urls)
    signal openRequested(string fileId)
    signal downloadRequested(string fileId, url target)
    signal removeRequested(string fileId)

    spacing: 8

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.files.length === 0 && root.emptyText.length > 0
        text: root.emptyText
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    Repeater {
        model: root.files
        delegate: Rectangle {
            id: fileRow
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: 52
            radius: 10
            color: Theme.surface
            border.width: 1
            border.color: Theme.separator

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 6
                spacing: 10
                Item {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    Image {
                        anchors.fill: parent
                        visible: fileRow.modelData.isImage
                        asynchronous: true
                        cache: false
                        fillMode: Image.PreserveAspectCrop
                        sourceSize: Qt.size(72, 72)
                        source: fileRow.modelData.isImage ? "image://attachments/" + fileRow.modelData.id : ""
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: !fileRow.modelData.isImage
                        name: "file"
                        size: 20
                        color: Theme.secondaryText
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        id: nameText
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: fileRow.modelData.name
                        color: fileRow.modelData.canOpen ? Theme.accent : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideMiddle
                        Accessible.role: fileRow.modelData.canOpen ? Accessible.Link : Accessible.StaticText
                        Accessible.name: text
                        MouseArea {
                            anchors.fill: parent
                            enabled: fileRow.modelData.canOpen
                            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: root.openRequested(fileRow.modelData.id)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: fileRow.modelData.sizeText
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                IconAction {
                    iconName: "download"
                    name: "Download " + fileRow.modelData.name
                    onClicked: {
                        saveDialog.fileId = fileRow.modelData.id
                        saveDialog.selectedFile = saveDialog.currentFolder + "/" + encodeURIComponent(fileRow.modelData.safeName)
                        saveDialog.open()
                    }
                }
                IconAction {
                    iconName: "trash-2"
                    name: "Remove " + fileRow.modelData.name
                    onClicked: root.removeRequested(fileRow.modelData.id)
                }
            }
        }
    }

    ActionButton {
        iconName: "paperclip"
        text: root.addLabel
        busy: root.busy
        busyText: "Encrypting…"
        enabled: !root.busy
        onClicked: openDialog.open()
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: "Up to 5 MB per file. Stored encrypted on this device."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    FileDialog {
        id: openDialog
        objectName: "attachFileDialog"
        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFiles
        onAccepted: root.attachRequested(openDialog.selectedFiles)
    }
    FileDialog {
        id: saveDialog
        objectName: "downloadFileDialog"
        property string fileId
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        onAccepted: root.downloadRequested(saveDialog.fileId, saveDialog.selectedFile)
    }
}
