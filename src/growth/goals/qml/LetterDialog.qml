import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Write to your future self". A letter cannot be edited once sealed.
EditDialog {
    id: root
    property var form: ({})
    property string openOn
    property var errors: ({})

    title: "Write to your future self"
    description: "Once sealed, you can't read or change it until the date you pick."
    submitText: "Seal letter"
    preferredWidth: 600

    function openNew() {
        root.form = Dreams.letterForm()
        name.text = root.form.title
        root.openOn = root.form.openOn
        goal.value = ""
        body.text = ""
        root.errors = ({})
        root.alert = ""
        root.open()
        body.area.forceActiveFocus()
    }

    onSubmitted: {
        if (body.text.length > 50000)
            return
        const result = Dreams.writeLetter(name.text, body.text, root.openOn, goal.value)
        if (result.errors)
            root.errors = result.errors
        else if (!result.failed)
            root.close()
    }

    FormField {
        id: name
        objectName: "letterTitle"
        Layout.fillWidth: true
        label: "Title"
        maximumLength: 120
        error: root.errors.title || ""
    }
    DatePicker {
        objectName: "letterOpenOn"
        Layout.fillWidth: true
        label: "Open on"
        date: root.openOn
        clearable: false
        error: root.errors.openOn || ""
        onPicked: date => root.openOn = date
    }
    ChoiceField {
        id: goal
        Layout.fillWidth: true
        label: "Linked goal (optional)"
        options: root.form.goalOptions || []
        onChosen: value => goal.value = value
    }
    TextAreaField {
        id: body
        objectName: "letterBodyField"
        Layout.fillWidth: true
        label: "Letter"
        placeholderText: "What do you hope has changed? What are you working on right now?"
        maxHeight: 320
        error: root.errors.body || (body.text.length > 50000 ? "Keep the letter under 50,000 characters." : "")
    }
}
