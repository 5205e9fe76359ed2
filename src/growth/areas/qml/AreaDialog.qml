import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// "New life area" / "Edit life area".
EditDialog {
    id: root
    property string areaId
    property string chosenColor: "#0A84FF"
    property bool hidden: false

    title: root.areaId.length > 0 ? "Edit life area" : "New life area"
    description: "Goals and dreams can be grouped by area."
    submitText: root.areaId.length > 0 ? "Save" : "Add area"
    preferredWidth: 560

    function openFor(id) {
        root.areaId = id
        const form = Vision.areaForm(id)
        icon.text = form.icon
        name.text = form.name
        root.chosenColor = form.color
        vision.text = form.vision
        why.text = form.why
        root.hidden = form.archived
        root.alert = ""
        root.open()
        name.forceInputFocus()
    }

    onSubmitted: {
        const fields = { "icon": icon.text, "name": name.text, "color": root.chosenColor,
                         "vision": vision.text, "why": why.text }
        if (root.areaId.length > 0)
            fields.archived = root.hidden
        const problem = Vision.saveArea(root.areaId, fields)
        if (problem.length > 0)
            root.alert = problem
        else
            root.close()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        FormField {
            id: icon
            objectName: "areaIcon"
            Layout.preferredWidth: 90
            label: "Icon"
            placeholderText: "⭐"
            maximumLength: 8
        }
        FormField {
            id: name
            objectName: "areaName"
            Layout.fillWidth: true
            label: "Name"
            maximumLength: 60
            error: root.alert === "Give the area a name." ? root.alert : ""
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "Color"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: Vision.colors
                delegate: T.AbstractButton {
                    id: swatch
                    required property string modelData
                    width: 30
                    height: 30
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: "Color " + swatch.modelData
                    Accessible.checked: root.chosenColor === swatch.modelData
                    onClicked: root.chosenColor = swatch.modelData
                    background: Rectangle {
                        radius: 15
                        color: swatch.modelData
                        border.width: root.chosenColor === swatch.modelData || swatch.activeFocus ? 3 : 0
                        border.color: Theme.text
                    }
                }
            }
        }
    }
    TextAreaField {
        id: vision
        Layout.fillWidth: true
        label: "Vision: in 5 years, this part of my life looks like…"
        error: vision.text.length > 3000 ? "Keep this under 3,000 characters." : ""
    }
    TextAreaField {
        id: why
        Layout.fillWidth: true
        label: "Why it matters"
        error: why.text.length > 1000 ? "Keep this under 1,000 characters." : ""
    }
    SwitchRow {
        Layout.fillWidth: true
        visible: root.areaId.length > 0
        text: "Hide this area"
        hint: "Hidden areas leave the wheel; goals keep their area."
        checked: root.hidden
        onToggled: root.hidden = checked
    }
}
