import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// "New goal" / "Edit goal": name, why, area, time frame and dates, parent
// goal, dream, check-in day, colour, and the linked tasks and habits.
EditDialog {
    id: root
    property string goalId
    property var form: ({})
    property string timeframe: "none"
    property string startDate
    property string endDate
    property string chosenColor: "#0A84FF"
    property var taskIds: []
    property var habitIds: []
    property var errors: ({})

    title: root.goalId.length > 0 ? "Edit goal" : "New goal"
    description: "Link tasks (steps to finish) and habits (things to keep doing). Progress is worked out for you."
    submitText: root.goalId.length > 0 ? "Save" : "Add goal"
    preferredWidth: 620

    function openFor(id, presetTitle) {
        root.goalId = id || ""
        root.form = Goals.goalForm(root.goalId, presetTitle || "")
        name.text = root.form.title || ""
        why.text = root.form.description || ""
        area.value = root.form.areaId || ""
        parentGoal.value = root.form.parentId || ""
        dream.value = root.form.dreamId || ""
        checkinDay.value = String(root.form.checkinDay || 0)
        root.timeframe = root.form.timeframe || "none"
        root.startDate = root.form.startDate || ""
        root.endDate = root.form.deadline || ""
        root.chosenColor = root.form.color || "#0A84FF"
        root.taskIds = root.form.taskIds || []
        root.habitIds = root.form.habitIds || []
        root.errors = ({})
        root.alert = ""
        root.open()
        name.forceInputFocus()
    }

    function chooseTimeframe(kind) {
        root.timeframe = kind
        if (kind === "year" || kind === "quarter" || kind === "month") {
            const range = Goals.periodRange(kind, root.startDate)
            root.startDate = range.start
            root.endDate = range.end
        } else if (kind === "custom" && root.startDate.length === 0) {
            root.startDate = root.form.today
        }
    }

    onSubmitted: {
        const result = Goals.saveGoal(root.goalId, {
            "title": name.text, "description": why.text, "areaId": area.value, "timeframe": root.timeframe,
            "startDate": root.startDate, "deadline": root.endDate, "parentId": parentGoal.value,
            "dreamId": dream.value, "checkinDay": parseInt(checkinDay.value), "color": root.chosenColor,
            "taskIds": root.taskIds, "habitIds": root.habitIds })
        if (result.errors)
            root.errors = result.errors
        else if (!result.failed)
            root.close()
    }

    FormField {
        id: name
        objectName: "goalTitle"
        Layout.fillWidth: true
        label: "Goal"
        placeholderText: "e.g. Run a half marathon"
        error: root.errors.title || ""
    }
    TextAreaField {
        id: why
        objectName: "goalWhy"
        Layout.fillWidth: true
        label: "Why it matters (optional)"
        error: root.errors.description || ""
    }
    ChoiceField {
        id: area
        Layout.fillWidth: true
        label: "Life area"
        options: root.form.areaOptions || []
        onChosen: value => area.value = value
    }
    ChoiceField {
        objectName: "goalTimeframe"
        Layout.fillWidth: true
        label: "Time frame"
        value: root.timeframe
        options: [{ "value": "none", "label": "No time frame" }, { "value": "year", "label": "This year" },
                  { "value": "quarter", "label": "This quarter" }, { "value": "month", "label": "This month" },
                  { "value": "custom", "label": "Custom dates" }]
        onChosen: value => root.chooseTimeframe(value)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        DatePicker {
            Layout.fillWidth: true
            visible: root.timeframe !== "none"
            label: "Starts"
            date: root.startDate
            onPicked: date => { root.startDate = date; root.timeframe = "custom" }
        }
        DatePicker {
            Layout.fillWidth: true
            label: root.timeframe === "none" ? "Deadline (optional)" : "Ends"
            date: root.endDate
            error: root.errors.deadline || ""
            onPicked: date => {
                root.endDate = date
                if (root.timeframe === "year" || root.timeframe === "quarter" || root.timeframe === "month")
                    root.timeframe = "custom"
            }
        }
    }
    ChoiceField {
        id: parentGoal
        Layout.fillWidth: true
        label: "Part of a bigger goal"
        options: root.form.parentOptions || []
        onChosen: value => parentGoal.value = value
    }
    ChoiceField {
        id: dream
        Layout.fillWidth: true
        label: "From a dream"
        options: root.form.dreamOptions || []
        onChosen: value => dream.value = value
    }
    ChoiceField {
        id: checkinDay
        Layout.fillWidth: true
        label: "Weekly check-in on"
        options: ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"].map((d, i) => ({ "value": String(i), "label": d }))
        onChosen: value => checkinDay.value = value
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "Colour"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: Goals.colors
                delegate: T.AbstractButton {
                    id: swatch
                    required property string modelData
                    width: 30
                    height: 30
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: "Colour " + swatch.modelData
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
    LinkPicker {
        objectName: "taskPicker"
        Layout.fillWidth: true
        label: "Tasks"
        options: root.form.taskOptions || []
        linked: root.taskIds
        emptyText: "No open tasks yet. You can add steps from the goal page."
        onLinkedEdited: values => root.taskIds = values
    }
    LinkPicker {
        objectName: "habitPicker"
        Layout.fillWidth: true
        label: "Habits"
        options: root.form.habitOptions || []
        linked: root.habitIds
        emptyText: "No habits yet. Create one on the Habits page."
        onLinkedEdited: values => root.habitIds = values
    }
}
