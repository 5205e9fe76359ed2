import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Mark {name} as paid": the day it was paid and the amount, for the
// payment due now.
EditDialog {
    id: root
    title: BillPayments.payTitle
    description: BillPayments.payText
    submitText: "Mark as paid"
    preferredWidth: 440

    onSubmitted: {
        if (BillPayments.pay())
            root.close()
    }

    DatePicker {
        Layout.fillWidth: true
        label: "Paid on"
        clearable: false
        date: BillPayments.paidOn
        error: BillPayments.errors.paidOn || ""
        onPicked: (date) => BillPayments.paidOn = date
    }
    MoneyField {
        id: amountField
        Layout.fillWidth: true
        label: "Amount paid"
        text: BillPayments.amount
        error: BillPayments.errors.amount || ""
        onTextChanged: BillPayments.amount = amountField.text
        onAccepted: root.submitted()
    }
}
