import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The category editor ("New category" / "Edit category"): name, monthly
// budget (empty for none) and colour.
EditDialog {
    id: root
    title: CategoryEditor.dialogTitle
    description: "Set a monthly budget to see how your bills compare."
    submitText: CategoryEditor.submitText
    preferredWidth: 460

    readonly property var colourNames: ({
        "#0A84FF": "Blue", "#30D158": "Green", "#FF9F0A": "Orange", "#FF453A": "Red",
        "#BF5AF2": "Purple", "#FF375F": "Pink", "#64D2FF": "Teal", "#8E8E93": "Grey"
    })

    onOpened: {
        if (!root.holdsFocus())
            nameField.forceInputFocus()
    }
    onSubmitted: {
        if (CategoryEditor.save())
            root.close()
    }

    FormField {
        id: nameField
        Layout.fillWidth: true
        label: "Name"
        text: CategoryEditor.name
        error: CategoryEditor.errors.name || ""
        onTextChanged: CategoryEditor.name = nameField.text
        onAccepted: root.submitted()
    }
    MoneyField {
        id: budgetField
        Layout.fillWidth: true
        label: "Monthly budget"
        hint: "Leave empty for no budget."
        text: CategoryEditor.budget
        error: CategoryEditor.errors.budget || ""
        onTextChanged: CategoryEditor.budget = budgetField.text
        onAccepted: root.submitted()
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: "Colour"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Accessible.role: Accessible.Grouping
            Accessible.name: "Colour"
            Repeater {
                model: CategoryEditor.colors
                delegate: T.Button {
                    id: swatch
                    required property string modelData
                    readonly property bool chosen: CategoryEditor.color.toUpperCase() === swatch.modelData.toUpperCase()
                    implicitWidth: 32
                    implicitHeight: 32
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: root.colourNames[swatch.modelData] || swatch.modelData
                    Accessible.checked: swatch.chosen
                    onClicked: CategoryEditor.color = swatch.modelData
                    contentItem: Item {}
                    background: Rectangle {
                        radius: 16
                        color: swatch.modelData
                        border.width: swatch.chosen || swatch.visualFocus ? 3 : 0
                        border.color: Theme.text
                    }
                }
            }
        }
    }
}
