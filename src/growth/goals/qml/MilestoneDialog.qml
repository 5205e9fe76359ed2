import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "New milestone" / "Edit milestone".
EditDialog {
    id: root
    property string goalId
    property string milestoneId
    property string date

    title: root.milestoneId.length > 0 ? "Edit milestone" : "New milestone"
    submitText: root.milestoneId.length > 0 ? "Save" : "Add"

    function openFor(goalId, id) {
        root.goalId = goalId
        root.milestoneId = id || ""
        const form = Goals.milestoneForm(goalId, root.milestoneId)
        name.text = form.title
        root.date = form.date
        weight.text = form.weight
        root.alert = ""
        root.open()
        name.forceInputFocus()
    }

    onSubmitted: {
        const problem = Goals.saveMilestone(root.goalId, root.milestoneId,
                                            { "title": name.text, "date": root.date, "weight": weight.text })
        if (problem === "failed")
            return
        if (problem.length > 0)
            root.alert = problem
        else
            root.close()
    }

    FormField {
        id: name
        objectName: "milestoneTitle"
        Layout.fillWidth: true
        label: "Milestone"
        placeholderText: "e.g. First 10 km run"
    }
    DatePicker {
        Layout.fillWidth: true
        label: "Date (optional)"
        date: root.date
        onPicked: date => root.date = date
    }
    FormField {
        id: weight
        Layout.fillWidth: true
        label: "Weight"
        hint: "1 = same as the rest"
    }
}
