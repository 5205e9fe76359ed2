import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// "Repeat this checklist": how often, every how many, the weekdays for
// weekly schedules, the start and how it ends, with the live line naming
// the first date. Saving starts the schedule afresh.
EditDialog {
    id: root
    property string templateId
    property var form: ({})
    property bool tried: false
    readonly property var check: ChecklistTemplateEditor.checkSchedule(root.form)
    readonly property var errors: root.tried ? root.check.errors : ({})
    readonly property var units: ({ "daily": "days", "weekly": "weeks", "monthly": "months", "yearly": "years" })

    function set(field, value) {
        const next = Object.assign({}, root.form)
        next[field] = value
        root.form = next
    }
    function toggleWeekday(day) {
        const days = (root.form.weekdays || []).slice()
        const at = days.indexOf(day)
        if (at >= 0)
            days.splice(at, 1)
        else
            days.push(day)
        root.set("weekdays", days)
    }

    title: "Repeat this checklist"
    description: "On each date a fresh copy is started for you and shows up under In progress and on Today."
    submitText: "Save"
    preferredWidth: 520
    onAboutToShow: {
        root.tried = false
        root.form = ChecklistTemplateEditor.scheduleForm()
    }
    onSubmitted: {
        root.tried = true
        if (Object.keys(root.check.errors).length > 0)
            return
        if (ChecklistTemplateEditor.saveSchedule(root.form))
            root.close()
    }

    ChoiceField {
        Layout.fillWidth: true
        label: "How often"
        options: [
            { "value": "daily", "label": "Daily" },
            { "value": "weekly", "label": "Weekly" },
            { "value": "monthly", "label": "Monthly" },
            { "value": "yearly", "label": "Yearly" }
        ]
        value: root.form.freq || "weekly"
        onChosen: (value) => root.set("freq", value)
    }

    FormField {
        id: intervalField
        Layout.fillWidth: true
        label: "Every how many"
        text: root.form.interval || ""
        error: root.errors.interval || ""
        inputMethodHints: Qt.ImhDigitsOnly
        onTextChanged: if (text !== root.form.interval) root.set("interval", text)
        trailing: Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 6
            text: root.units[root.form.freq || "weekly"]
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.form.freq === "weekly"
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "On these days"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        WeekdayToggles {
            Layout.fillWidth: true
            choices: ChecklistTemplateEditor.weekdayChoices
            selected: root.form.weekdays || []
            onToggled: (day) => root.toggleWeekday(day)
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "None picked = the same weekday as the start date."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    DatePicker {
        Layout.fillWidth: true
        label: "Starting"
        date: root.form.start || ""
        clearable: false
        error: root.errors.start || ""
        onPicked: (date) => root.set("start", date)
    }

    ChoiceField {
        Layout.fillWidth: true
        label: "Ends"
        options: [
            { "value": "never", "label": "Never" },
            { "value": "onDate", "label": "On a date" },
            { "value": "afterCount", "label": "After a number of times" }
        ]
        value: root.form.endType || "never"
        onChosen: (value) => root.set("endType", value)
    }

    DatePicker {
        Layout.fillWidth: true
        visible: root.form.endType === "onDate"
        label: "End date"
        date: root.form.endDate || ""
        placeholder: "Pick a date"
        error: root.errors.endDate || ""
        onPicked: (date) => root.set("endDate", date)
    }

    FormField {
        Layout.fillWidth: true
        visible: root.form.endType === "afterCount"
        label: "Number of times"
        text: root.form.count || ""
        error: root.errors.count || ""
        inputMethodHints: Qt.ImhDigitsOnly
        onTextChanged: if (text !== root.form.count) root.set("count", text)
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        text: root.check.line
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
}
