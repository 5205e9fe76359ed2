import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "New key result" / "Edit key result".
EditDialog {
    id: root
    property string goalId
    property string keyResultId
    property var form: ({})
    property string source: "manual"
    property string refId

    title: root.keyResultId.length > 0 ? "Edit key result" : "New key result"
    description: "A number with a target. For a target that should go down (like weight or run time), make the target lower than the start."
    submitText: root.keyResultId.length > 0 ? "Save" : "Add"

    readonly property bool needsHabit: root.source === "habitRate" || root.source === "habitCount"
    readonly property bool needsList: root.source === "listDone"

    function openFor(goalId, id) {
        root.goalId = goalId
        root.keyResultId = id || ""
        root.form = Goals.keyResultForm(goalId, root.keyResultId)
        name.text = root.form.title
        root.source = root.form.source
        root.refId = root.form.refId
        start.text = root.form.start
        now.text = root.form.current
        target.text = root.form.target
        unit.text = root.form.unit
        weight.text = root.form.weight
        root.alert = ""
        root.open()
        name.forceInputFocus()
    }

    onSubmitted: {
        const problem = Goals.saveKeyResult(root.goalId, root.keyResultId, {
            "title": name.text, "source": root.source, "refId": root.refId, "start": start.text,
            "current": now.text, "target": target.text, "unit": unit.text, "weight": weight.text })
        if (problem === "failed")
            return
        if (problem.length > 0)
            root.alert = problem
        else
            root.close()
    }

    FormField {
        id: name
        objectName: "krTitle"
        Layout.fillWidth: true
        label: "Key result"
        placeholderText: "e.g. Save for the trip"
    }
    ChoiceField {
        objectName: "krSource"
        Layout.fillWidth: true
        label: "Value comes from"
        value: root.source
        options: root.form.sources || []
        onChosen: value => { root.source = value; root.refId = value === "listDone" ? "inbox" : "" }
    }
    ChoiceField {
        Layout.fillWidth: true
        visible: root.needsHabit && (root.form.habitOptions || []).length > 0
        label: "Habit"
        value: root.refId
        options: [{ "value": "", "label": "Choose a habit" }].concat(root.form.habitOptions || [])
        onChosen: value => root.refId = value
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.needsHabit && (root.form.habitOptions || []).length === 0
        text: "Nothing to choose yet. Add a habit first."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    ChoiceField {
        Layout.fillWidth: true
        visible: root.needsList
        label: "List"
        value: root.refId
        options: root.form.listOptions || []
        onChosen: value => root.refId = value
    }
    RowLayout {
        Layout.fillWidth: true
        visible: root.source === "manual"
        spacing: 12
        FormField { id: start; objectName: "krStart"; Layout.fillWidth: true; label: "Start" }
        FormField { id: now; objectName: "krNow"; Layout.fillWidth: true; label: "Now" }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        FormField { id: target; objectName: "krTarget"; Layout.fillWidth: true; label: "Target" }
        FormField { id: unit; objectName: "krUnit"; Layout.fillWidth: true; label: "Unit"; placeholderText: "€, km, kg"; maximumLength: 20 }
        FormField { id: weight; objectName: "krWeight"; Layout.preferredWidth: 90; label: "Weight" }
    }
}
