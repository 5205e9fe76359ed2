import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The habit editor ("New habit" / "Edit habit"): name, icon, colour and how
// often. The form and its messages live in the HabitEditor controller.
EditDialog {
    id: root
    title: HabitEditor.dialogTitle
    description: "Small, repeatable actions work best."
    submitText: HabitEditor.submitText
    extraActionText: HabitEditor.editing ? "Delete" : ""
    preferredWidth: 520

    readonly property var form: HabitEditor.form
    readonly property var errors: HabitEditor.errors
    readonly property var colourNames: ({
        "#0A84FF": "Blue", "#30D158": "Green", "#FF9F0A": "Orange", "#FF453A": "Red",
        "#BF5AF2": "Purple", "#FF375F": "Pink", "#64D2FF": "Teal", "#8E8E93": "Grey"
    })

    function error(field) {
        return root.errors[field] || ""
    }

    onOpened: {
        if (!root.holdsFocus())
            nameField.forceInputFocus()
    }
    onSubmitted: {
        if (HabitEditor.save())
            root.close()
    }
    // The confirmation opens over the editor; deleting closes both.
    onExtraActionTriggered: {
        const texts = Habits.deleteConfirmation(HabitEditor.habitId)
        confirmDelete.habitId = HabitEditor.habitId
        confirmDelete.title = texts.title
        confirmDelete.description = texts.description
        confirmDelete.open()
    }
    onClosed: confirmDelete.close()

    ConfirmDialog {
        id: confirmDelete
        property string habitId
        onConfirmed: {
            if (Habits.deleteHabit(confirmDelete.habitId)) {
                confirmDelete.close()
                root.close()
            }
        }
    }

    FormField {
        id: nameField
        Layout.fillWidth: true
        label: "Name"
        placeholderText: "e.g. Read 20 minutes"
        text: root.form.name
        error: root.error("name")
        onTextChanged: HabitEditor.set("name", nameField.text)
        onAccepted: root.submitted()
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: "Icon"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            Accessible.role: Accessible.Grouping
            Accessible.name: "Icon"
            Repeater {
                model: HabitEditor.icons
                delegate: T.Button {
                    id: iconChoice
                    required property string modelData
                    readonly property bool chosen: root.form.icon === iconChoice.modelData
                    implicitWidth: 40
                    implicitHeight: 40
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: "Icon " + iconChoice.modelData
                    Accessible.checked: iconChoice.chosen
                    onClicked: HabitEditor.set("icon", iconChoice.modelData)
                    contentItem: Text {
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: iconChoice.modelData
                        // The colour emoji font, also for signs that text
                        // fonts have a plain glyph of ("✍").
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 20
                    }
                    background: Rectangle {
                        radius: 10
                        color: iconChoice.chosen ? Theme.accentSoft : (iconChoice.hovered ? Theme.fill : "transparent")
                        border.width: iconChoice.chosen || iconChoice.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                }
            }
        }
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
                model: HabitEditor.colors
                delegate: T.Button {
                    id: swatch
                    required property string modelData
                    readonly property bool chosen: String(root.form.color).toUpperCase() === swatch.modelData.toUpperCase()
                    implicitWidth: 32
                    implicitHeight: 32
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: root.colourNames[swatch.modelData] || swatch.modelData
                    Accessible.checked: swatch.chosen
                    onClicked: HabitEditor.set("color", swatch.modelData)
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

    ChoiceField {
        Layout.fillWidth: true
        label: "How often"
        options: [
            { "value": "daily", "label": "Every day" },
            { "value": "weekdays", "label": "Some days" },
            { "value": "perWeek", "label": "X per week" }
        ]
        value: root.form.type
        onChosen: (value) => HabitEditor.set("type", value)
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.form.type === "weekdays"
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: HabitEditor.weekdays
                delegate: T.Button {
                    id: dayToggle
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: 34
                    implicitWidth: 40
                    text: dayToggle.modelData.label
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: dayToggle.text
                    Accessible.checked: dayToggle.modelData.on
                    onClicked: HabitEditor.toggleWeekday(dayToggle.modelData.weekday)
                    contentItem: Text {
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: dayToggle.text
                        color: dayToggle.modelData.on ? Theme.onAccent : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: dayToggle.modelData.on ? Font.DemiBold : Font.Normal
                    }
                    background: Rectangle {
                        radius: 9
                        color: dayToggle.modelData.on ? Theme.accent : (dayToggle.hovered ? Theme.fillStrong : Theme.fill)
                        border.width: dayToggle.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.error("days").length > 0
            text: root.error("days")
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.form.type === "perWeek"
        spacing: 6
        RowLayout {
            spacing: 12
            IconAction {
                iconName: "minus"
                name: "Fewer times"
                enabled: root.form.times > 1
                onClicked: HabitEditor.stepTimes(-1)
            }
            Text {
                textFormat: Text.PlainText
                text: HabitEditor.timesText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            IconAction {
                iconName: "plus"
                name: "More times"
                enabled: root.form.times < 7
                onClicked: HabitEditor.stepTimes(1)
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.error("times").length > 0
            text: root.error("times")
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        text: HabitEditor.scheduleHint
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
}
