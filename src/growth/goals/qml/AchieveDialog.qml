import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "You did it!": the day, a reflection and up to six photos.
EditDialog {
    id: root
    property string dreamId
    property string date
    signal achieved()

    title: "You did it!"
    description: "Capture the moment. It goes on your achievements timeline."
    submitText: "Save"
    submitEnabled: !Dreams.busy
    preferredWidth: 560

    function openFor(id) {
        root.dreamId = id
        root.date = Dreams.letterForm().today
        reflection.text = ""
        Dreams.clearDraft()
        root.alert = ""
        root.open()
    }

    onSubmitted: {
        if (reflection.text.length > 5000)
            return
        const problem = Dreams.achieve(root.dreamId, root.date, reflection.text)
        if (problem === "failed")
            return
        if (problem.length > 0) {
            root.alert = problem
        } else {
            root.close()
            root.achieved()
        }
    }
    onClosed: Dreams.clearDraft()

    Connections {
        target: Dreams
        function onPictureFailed(message) { if (root.visible) root.alert = "Could not add that photo." }
    }

    DatePicker {
        Layout.fillWidth: true
        label: "Achieved on"
        date: root.date
        clearable: true
        onPicked: date => root.date = date
    }
    TextAreaField {
        id: reflection
        objectName: "achieveReflection"
        Layout.fillWidth: true
        label: "Reflection"
        placeholderText: "How did it feel? What did you learn?"
        error: reflection.text.length > 5000 ? "Keep this under 5,000 characters." : ""
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "Photos (up to 6)"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: Dreams.draftPictures
                delegate: Item {
                    required property int index
                    required property string modelData
                    width: 84
                    height: 84
                    Image {
                        anchors.fill: parent
                        source: "image://pictures/draft/" + index + "?n=" + modelData.length
                        sourceSize.width: 168
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    IconAction {
                        anchors.right: parent.right
                        anchors.top: parent.top
                        iconName: "x"
                        name: "Remove photo " + (index + 1)
                        onClicked: Dreams.removePicture(index)
                    }
                }
            }
        }
        ActionButton {
            objectName: "addPhotos"
            visible: Dreams.draftPictures.length < 6
            busy: Dreams.busy
            text: "Add photos"
            onClicked: photoDialog.open()
        }
    }

    FileDialog {
        id: photoDialog
        objectName: "photoFileDialog"
        parentWindow: root.parent ? root.parent.Window.window : null
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Images (*.jpg *.jpeg *.png *.webp *.heic *.heif *.gif *.bmp)"]
        onAccepted: Dreams.addPictures(photoDialog.selectedFiles.slice(0, 6), 6)
    }
}
