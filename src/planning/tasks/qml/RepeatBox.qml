import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The editor's "Repeat" box: the repeat choice; with "Custom…" the
// interval, unit and (for weeks) the weekday toggles in week-start order;
// when repeating, how the series ends; and the live summary.
Rectangle {
    id: root
    property var form: ({})
    property var errors: ({})
    readonly property bool repeating: root.form.repeat !== "never"
    readonly property bool custom: root.form.repeat === "custom"

    function error(field) {
        return root.errors[field] || ""
    }

    implicitHeight: box.implicitHeight + 28
    radius: 14
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.03) : Qt.rgba(0, 0, 0, 0.025)
    border.width: 1
    border.color: Theme.separator

    ColumnLayout {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 12

        ChoiceField {
            Layout.fillWidth: true
            label: "Repeat"
            options: TaskEditor.repeatChoices
            value: root.form.repeat
            error: root.error("repeat")
            onChosen: (value) => TaskEditor.set("repeat", value)
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: root.custom
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    text: "Every"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                FormField {
                    id: interval
                    Layout.preferredWidth: 84
                    placeholderText: "1"
                    text: root.form.interval
                    input.inputMethodHints: Qt.ImhDigitsOnly
                    accessibleName: "Every"
                    onTextChanged: TaskEditor.set("interval", interval.text)
                }
                ChoiceField {
                    Layout.fillWidth: true
                    label: "Unit"
                    showLabel: false
                    options: TaskEditor.unitChoices
                    value: root.form.unit
                    onChosen: (value) => TaskEditor.set("unit", value)
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.error("interval").length > 0
                text: root.error("interval")
                color: Theme.danger
                font.family: Theme.fontFamily
                font.pixelSize: 12
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            WeekdayToggles {
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: root.form.unit === "weekly"
                choices: TaskEditor.weekdayChoices
                selected: root.form.weekdays || []
                onToggled: (day) => TaskEditor.toggleWeekday(day)
            }
        }

        GridLayout {
            Layout.fillWidth: true
            visible: root.repeating
            columns: root.width < 440 ? 1 : 2
            columnSpacing: 12
            rowSpacing: 12
            ChoiceField {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                label: "Ends"
                options: TaskEditor.endChoices
                value: root.form.endType
                onChosen: (value) => TaskEditor.set("endType", value)
            }
            DatePicker {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                visible: root.form.endType === "onDate"
                label: "End date"
                placeholder: "Pick a date"
                date: root.form.endDate
                error: root.error("endDate")
                clearable: false
                onPicked: (date) => TaskEditor.set("endDate", date)
            }
            FormField {
                id: endCount
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                visible: root.form.endType === "afterCount"
                label: "Number of times"
                text: root.form.endCount
                error: root.error("endCount")
                input.inputMethodHints: Qt.ImhDigitsOnly
                onTextChanged: TaskEditor.set("endCount", endCount.text)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: TaskEditor.summary.length > 0
            spacing: 8
            Icon {
                Layout.alignment: Qt.AlignTop
                name: "repeat"
                size: 15
                color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: TaskEditor.summary
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
