import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// "Check-in: {goal}": the manual key results' numbers, confidence, what went
// well, the blocker and the one next step (a task at once when wanted).
EditDialog {
    id: root
    property string goalId
    property string goalTitle
    property var krFields: []
    property var values: ({})
    property int confidence: 7
    property bool addTask: true
    property bool saving: false

    title: "Check-in: " + root.goalTitle
    description: "Two minutes: update the numbers, then look back and ahead."
    submitText: "Save check-in"
    submitEnabled: !root.saving
    preferredWidth: 560

    function openFor(goalId) {
        root.goalId = goalId
        const goal = Goals.goal(goalId, Goals.revision)
        root.goalTitle = goal.title || ""
        root.krFields = Goals.checkinFields(goalId)
        const values = {}
        for (const field of root.krFields)
            values[field.id] = field.value
        root.values = values
        root.confidence = 7
        slider.value = 7
        wentWell.text = ""
        blocker.text = ""
        nextStep.text = ""
        root.addTask = true
        root.alert = ""
        root.open()
    }

    onSubmitted: {
        root.saving = true
        const problem = Goals.saveCheckin(root.goalId, root.values, root.confidence, wentWell.text, blocker.text,
                                          nextStep.text, root.addTask)
        root.saving = false
        if (problem.length > 0)
            root.alert = problem
        else
            root.close()
    }

    Repeater {
        model: root.krFields
        delegate: FormField {
            required property var modelData
            objectName: "checkinValue:" + modelData.title
            Layout.fillWidth: true
            label: modelData.label
            hint: modelData.hint
            text: modelData.value
            onTextChanged: root.values[modelData.id] = text
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            textFormat: Text.PlainText
            text: "How confident are you? " + root.confidence + " out of 10"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        C.Slider {
            id: slider
            objectName: "checkinConfidence"
            Layout.fillWidth: true
            from: 1
            to: 10
            stepSize: 1
            snapMode: C.Slider.SnapAlways
            value: 7
            Accessible.name: "How confident are you?"
            onMoved: root.confidence = Math.round(value)
        }
    }
    TextAreaField {
        id: wentWell
        objectName: "checkinWentWell"
        Layout.fillWidth: true
        label: "What went well?"
        error: text.length > 2000 ? "Keep this under 2,000 characters." : ""
    }
    TextAreaField {
        id: blocker
        Layout.fillWidth: true
        label: "Biggest blocker"
        error: text.length > 2000 ? "Keep this under 2,000 characters." : ""
    }
    FormField {
        id: nextStep
        objectName: "checkinNextStep"
        Layout.fillWidth: true
        label: "The one next step"
        maximumLength: 300
    }
    SwitchRow {
        objectName: "checkinAddTask"
        Layout.fillWidth: true
        visible: nextStep.text.trim().length > 0
        text: "Add it as a task now"
        checked: root.addTask
        onToggled: root.addTask = checked
    }
}
