import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "New client" / "Edit client".
EditDialog {
    id: root
    property string clientId: ""
    property var errors: ({})
    description: "Name and address are printed on invoices."

    function openFor(id, presetName) {
        const form = Business.clientEditor(id)
        root.clientId = id
        root.errors = ({})
        root.title = form.title
        root.submitText = form.submitText
        name.text = id.length > 0 ? form.name : (presetName || "")
        contact.text = form.contactPerson
        email.text = form.email
        phone.text = form.phone
        btw.text = form.btwNumber
        address.text = form.address
        rate.text = form.rate
        notes.text = form.notes
        root.open()
    }

    onSubmitted: {
        const result = Business.saveClient(root.clientId, {
            "name": name.text, "contactPerson": contact.text, "email": email.text, "phone": phone.text,
            "btwNumber": btw.text, "address": address.text, "rate": rate.text, "notes": notes.text })
        root.errors = result
        if (Object.keys(result).length === 0)
            root.close()
    }

    FormField {
        id: name
        objectName: "clientName"
        Layout.fillWidth: true
        label: "Name"
        placeholderText: "e.g. Bakkerij De Molen"
        maximumLength: 120
        error: root.errors.name || ""
    }
    FormField { id: contact; Layout.fillWidth: true; label: "Contact person"; maximumLength: 120 }
    FormField { id: email; Layout.fillWidth: true; label: "Email"; maximumLength: 200 }
    FormField { id: phone; Layout.fillWidth: true; label: "Phone"; maximumLength: 60 }
    FormField {
        id: btw
        Layout.fillWidth: true
        label: "BTW number"
        hint: "Needed for BTW verlegd"
        placeholderText: "NL123456789B01"
        maximumLength: 20
    }
    TextAreaField { id: address; Layout.fillWidth: true; label: "Address"; minHeight: 66 }
    MoneyField {
        id: rate
        objectName: "clientRate"
        Layout.fillWidth: true
        label: "Hourly rate (optional)"
        hint: "Leave empty to use the default from your business profile."
        error: root.errors.rate || ""
    }
    TextAreaField { id: notes; Layout.fillWidth: true; label: "Notes" }
}
