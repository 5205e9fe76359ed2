import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Add time" / "Edit time".
EditDialog {
    id: root
    property string entryId: ""
    property var errors: ({})
    property string clientId: ""
    property string date: ""
    property bool billable: true

    function openFor(id) {
        const form = Business.timeEditor(id)
        root.entryId = id
        root.errors = ({})
        root.title = form.title
        root.description = form.description
        root.submitText = form.submitText
        root.date = form.date
        time.text = form.time
        root.clientId = form.clientId
        project.text = form.project
        what.text = form.what
        root.billable = form.billable
        root.open()
    }

    onSubmitted: {
        const result = Business.saveTime(root.entryId, {
            "date": root.date, "time": time.text, "clientId": root.clientId,
            "project": project.text, "what": what.text, "billable": root.billable })
        root.errors = result
        if (Object.keys(result).length === 0)
            root.close()
    }

    DatePicker {
        Layout.fillWidth: true
        label: "Date"
        date: root.date
        clearable: false
        onPicked: date => root.date = date
    }
    FormField {
        id: time
        objectName: "timeField"
        Layout.fillWidth: true
        label: "Time"
        placeholderText: "1:30"
        hint: "e.g. 1:30, 1,5 or 90m"
        error: root.errors.time || ""
    }
    ChoiceField {
        Layout.fillWidth: true
        label: "Client"
        options: { Business.revision; return Business.clientOptions(root.clientId) }
        value: root.clientId
        onChosen: value => root.clientId = value
    }
    FormField {
        id: project
        Layout.fillWidth: true
        label: "Project"
        placeholderText: "Optional"
        maximumLength: 120
    }
    FormField {
        id: what
        objectName: "timeWhat"
        Layout.fillWidth: true
        label: "What did you do?"
        maximumLength: 500
    }
    SwitchRow {
        Layout.fillWidth: true
        text: "Billable"
        checked: root.billable
        onToggled: root.billable = checked
    }
}
