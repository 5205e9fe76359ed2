import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The list editor ("New list" / "Edit list"): a name and one of the eight colours.
EditDialog {
    id: root
    title: ListEditor.dialogTitle
    description: ListEditor.description
    submitText: ListEditor.submitText
    preferredWidth: 460

    readonly property var colourNames: ({
        "#0A84FF": "Blue",
        "#30D158": "Green",
        "#FF9F0A": "Orange",
        "#FF453A": "Red",
        "#BF5AF2": "Purple",
        "#FF375F": "Pink",
        "#64D2FF": "Teal",
        "#8E8E93": "Grey"
    })

    onOpened: {
        if (!root.holdsFocus())
            nameField.forceInputFocus()
    }
    onSubmitted: {
        if (ListEditor.save())
            root.close()
    }

    FormField {
        id: nameField
        Layout.fillWidth: true
        label: "Name"
        placeholderText: "Work, Groceries…"
        text: ListEditor.name
        error: ListEditor.nameError
        onTextChanged: ListEditor.name = nameField.text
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
                model: ListEditor.colors
                delegate: T.Button {
                    id: swatch
                    required property string modelData
                    readonly property bool chosen: ListEditor.color.toUpperCase() === swatch.modelData.toUpperCase()
                    implicitWidth: 36
                    implicitHeight: 36
                    checkable: true
                    checked: swatch.chosen
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: root.colourNames[swatch.modelData] || swatch.modelData
                    Accessible.checked: swatch.chosen
                    onClicked: ListEditor.color = swatch.modelData
                    contentItem: Item {}
                    background: Rectangle {
                        radius: 18
                        color: swatch.modelData
                        border.width: swatch.chosen || swatch.visualFocus ? 3 : 0
                        border.color: Theme.raised
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: width / 2
                            color: "transparent"
                            border.width: swatch.chosen || swatch.visualFocus ? 2 : 0
                            border.color: swatch.visualFocus ? Theme.accent : swatch.modelData
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: swatch.chosen
                            name: "check"
                            size: 16
                            color: Theme.textOn(swatch.modelData)
                        }
                    }
                }
            }
        }
    }
}
