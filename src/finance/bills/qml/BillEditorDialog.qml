import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The bill editor ("New bill" / "Edit bill"). The form and its messages
// live in the BillEditor controller; every field writes its changes there.
EditDialog {
    id: root
    title: BillEditor.dialogTitle
    submitText: BillEditor.submitText
    extraActionText: BillEditor.editing ? "Delete" : ""
    preferredWidth: 560

    readonly property var form: BillEditor.form
    readonly property var errors: BillEditor.errors
    readonly property bool narrow: root.width < 480

    function error(field) {
        return root.errors[field] || ""
    }

    onOpened: {
        if (!root.holdsFocus())
            nameField.forceInputFocus()
    }
    onSubmitted: {
        if (BillEditor.save())
            root.close()
    }
    // The confirmation opens over the editor; deleting closes both.
    onExtraActionTriggered: {
        const texts = Bills.deleteConfirmation(BillEditor.billId)
        confirmDelete.billId = BillEditor.billId
        confirmDelete.title = texts.title
        confirmDelete.description = texts.description
        confirmDelete.open()
    }
    onClosed: confirmDelete.close()

    ConfirmDialog {
        id: confirmDelete
        property string billId
        onConfirmed: {
            if (Bills.deleteBill(confirmDelete.billId)) {
                confirmDelete.close()
                root.close()
            }
        }
    }

    ChoiceField {
        Layout.fillWidth: true
        label: "Type"
        options: [
            { "value": "bill", "label": "Bill" },
            { "value": "subscription", "label": "Subscription" }
        ]
        value: root.form.kind
        onChosen: (value) => BillEditor.set("kind", value)
    }

    FormField {
        id: nameField
        Layout.fillWidth: true
        label: "Name"
        placeholderText: "e.g. Rent, Netflix"
        text: root.form.name
        error: root.error("name")
        onTextChanged: BillEditor.set("name", nameField.text)
        onAccepted: root.submitted()
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.narrow ? 1 : 2
        columnSpacing: 12
        rowSpacing: 14
        MoneyField {
            id: amountField
            Layout.fillWidth: true
            label: "Amount"
            text: root.form.amount
            error: root.error("amount")
            onTextChanged: BillEditor.set("amount", amountField.text)
        }
        ChoiceField {
            Layout.fillWidth: true
            label: "Category"
            options: BillEditor.categoryChoices
            value: root.form.categoryId
            onChosen: (value) => BillEditor.set("categoryId", value)
        }
        ChoiceField {
            Layout.fillWidth: true
            label: "How often"
            options: BillEditor.frequencyChoices
            value: root.form.frequency
            onChosen: (value) => BillEditor.set("frequency", value)
        }
        DatePicker {
            Layout.fillWidth: true
            label: root.form.frequency === "once" ? "Due date" : "Next due date"
            placeholder: "Pick a date"
            clearable: false
            date: root.form.nextDueDate
            error: root.error("nextDueDate")
            onPicked: (date) => BillEditor.set("nextDueDate", date)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: root.form.frequency === "custom"
        spacing: 10
        FormField {
            id: intervalField
            Layout.preferredWidth: 120
            label: "Every"
            text: root.form.customInterval
            error: root.error("customInterval")
            input.inputMethodHints: Qt.ImhDigitsOnly
            onTextChanged: BillEditor.set("customInterval", intervalField.text)
        }
        ChoiceField {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            label: "Unit"
            showLabel: false
            options: BillEditor.unitChoices
            value: root.form.customUnit
            onChosen: (value) => BillEditor.set("customUnit", value)
        }
    }

    ChoiceField {
        Layout.fillWidth: true
        label: "Payment method"
        options: BillEditor.methodChoices
        value: root.form.paymentMethod
        onChosen: (value) => BillEditor.set("paymentMethod", value)
    }

    TextAreaField {
        Layout.fillWidth: true
        label: "Notes"
        placeholderText: "Contract number, cancellation date, …"
        text: root.form.notes
        error: root.error("notes")
        minHeight: 64
        onTextChanged: BillEditor.set("notes", text)
    }

    SwitchRow {
        Layout.fillWidth: true
        text: "Active"
        hint: "Paused bills are kept but left out of upcoming lists and totals."
        checked: root.form.active
        onToggled: BillEditor.set("active", checked)
    }
}
