import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "New dream" / "Edit dream".
EditDialog {
    id: root
    property string dreamId
    property var form: ({})
    property var errors: ({})

    title: root.dreamId.length > 0 ? "Edit dream" : "New dream"
    description: "Big or small, write it down. You can turn it into a goal whenever you're ready."
    submitText: root.dreamId.length > 0 ? "Save" : "Add dream"
    submitEnabled: !Dreams.busy
    preferredWidth: 600

    function openFor(id) {
        root.dreamId = id || ""
        root.form = Dreams.dreamForm(root.dreamId)
        name.text = root.form.title
        area.value = root.form.areaId
        size.value = root.form.size
        status.value = root.form.status
        year.text = root.form.targetYear
        cost.text = root.form.cost
        why.text = root.form.why
        details.text = root.form.description
        notes.text = root.form.notes
        root.errors = ({})
        root.alert = ""
        root.open()
        name.forceInputFocus()
    }

    onSubmitted: {
        const result = Dreams.saveDream(root.dreamId, {
            "title": name.text, "areaId": area.value, "size": size.value, "status": status.value,
            "targetYear": year.text, "cost": cost.text, "why": why.text, "description": details.text, "notes": notes.text })
        if (result.errors)
            root.errors = result.errors
        else if (!result.failed)
            root.close()
    }
    onClosed: Dreams.clearDraft()

    Connections {
        target: Dreams
        function onPictureFailed(message) { if (root.visible) root.alert = message || "Could not use that image." }
    }

    FormField {
        id: name
        objectName: "dreamTitle"
        Layout.fillWidth: true
        label: "Dream"
        placeholderText: "e.g. Walk the Camino de Santiago"
        maximumLength: 120
        error: root.errors.title || ""
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "Cover image (optional)"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Image {
            objectName: "coverPreview"
            Layout.preferredWidth: 200
            Layout.preferredHeight: visible ? 120 : 0
            visible: Dreams.draftPictures.length > 0
            source: Dreams.draftPictures.length > 0 ? "image://pictures/draft/0?n=" + Dreams.draftPictures[0].length : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        RowLayout {
            ActionButton {
                objectName: "addCover"
                visible: Dreams.draftPictures.length === 0
                busy: Dreams.busy
                text: "Add a cover image"
                onClicked: coverDialog.open()
            }
            ActionButton {
                visible: Dreams.draftPictures.length > 0
                text: "Remove cover image"
                onClicked: Dreams.removePicture(0)
            }
        }
    }
    ChoiceField {
        id: area
        Layout.fillWidth: true
        label: "Life area"
        options: root.form.areaOptions || []
        onChosen: value => area.value = value
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ChoiceField {
            id: size
            Layout.fillWidth: true
            label: "Size"
            options: root.form.sizeOptions || []
            onChosen: value => size.value = value
        }
        ChoiceField {
            id: status
            Layout.fillWidth: true
            label: "Status"
            options: root.form.statusOptions || []
            onChosen: value => status.value = value
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        FormField {
            id: year
            objectName: "dreamYear"
            Layout.fillWidth: true
            label: "Target year (optional)"
            placeholderText: "2028"
            maximumLength: 4
            error: root.errors.targetYear || ""
        }
        FormField {
            id: cost
            objectName: "dreamCost"
            Layout.fillWidth: true
            label: "Estimated cost (optional)"
            placeholderText: "€ 2.500"
            error: root.errors.cost || ""
        }
    }
    TextAreaField { id: why; Layout.fillWidth: true; label: "Why it matters" }
    TextAreaField { id: details; Layout.fillWidth: true; label: "Description" }
    TextAreaField { id: notes; Layout.fillWidth: true; label: "Notes" }

    FileDialog {
        id: coverDialog
        objectName: "coverFileDialog"
        parentWindow: root.parent ? root.parent.Window.window : null
        fileMode: FileDialog.OpenFile
        nameFilters: ["Images (*.jpg *.jpeg *.png *.webp *.heic *.heif *.gif *.bmp)"]
        onAccepted: Dreams.addPictures([coverDialog.selectedFile], 1)
    }
}
