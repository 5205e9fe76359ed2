import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "New invoice": a client and, when it has unbilled hours, whether to bill them.
EditDialog {
    id: root
    property string clientId: ""
    property bool billHours: true
    readonly property var offer: { Business.revision; return Business.unbilledOffer(root.clientId) }
    title: "New invoice"
    description: "It starts as a draft. It gets its number when you send it."
    submitText: "Create draft"

    function start() {
        root.clientId = Business.firstActiveClient()
        root.billHours = true
        root.open()
    }

    onSubmitted: {
        const id = Business.createDraft(root.clientId, root.billHours && root.offer.hasHours)
        if (id.length > 0) {
            root.close()
            Router.navigate("/business/invoices/" + id)
        }
    }

    ChoiceField {
        Layout.fillWidth: true
        label: "Client"
        options: { Business.revision; return Business.clientOptions("") }
        value: root.clientId
        onChosen: value => root.clientId = value
    }
    SwitchRow {
        objectName: "billHours"
        Layout.fillWidth: true
        visible: root.offer.hasHours
        text: root.offer.text
        checked: root.billHours
        onToggled: root.billHours = checked
    }
    BizText {
        Layout.fillWidth: true
        visible: !root.offer.hasHours
        text: root.offer.text
        secondary: true
    }
}
