import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "/business/invoices/<id>": the draft editor, or the view of an issued
// invoice or credit invoice.
BusinessFrame {
    id: root
    readonly property string invoiceId: root.params.invoiceId || ""
    readonly property var invoice: { Business.revision; return Business.invoice(root.invoiceId) }
    readonly property bool draft: root.invoice.found === true && root.invoice.draft === true
    // The draft whose form is loaded: the form is read once per draft.
    property string loadedId: ""
    property string clientId: ""
    property var lines: []
    property string issueDate: ""
    property string dueDate: ""
    property string lineError: ""
    readonly property var formTotals: Business.formTotals(root.lines)
    title: root.invoice.found ? root.invoice.heading : "Invoice not found"
    subtitle: ""

    onDraftChanged: root.loadForm()
    onInvoiceIdChanged: root.loadForm()
    Component.onCompleted: root.loadForm()

    function loadForm() {
        if (!root.draft || root.loadedId === root.invoiceId)
            return
        root.loadedId = root.invoiceId
        const inv = root.invoice
        root.clientId = inv.clientId || ""
        clientName.text = inv.clientName
        clientAddress.text = inv.clientAddress
        clientBtw.text = inv.clientBtwNumber
        reference.text = inv.reference
        notes.text = inv.notes
        root.issueDate = inv.issueDate
        root.dueDate = inv.dueDate
        root.lines = inv.lineRows.map(l => ({ "id": l.id, "description": l.description, "quantity": l.quantity,
                                               "price": l.price, "rate": l.rate, "timeEntryIds": l.timeEntryIds,
                                               "billed": l.billed }))
    }
    function setLine(index, field, value) {
        const copy = root.lines.slice()
        copy[index] = Object.assign({}, copy[index])
        copy[index][field] = value
        root.lines = copy
    }
    function form() {
        return { "clientId": root.clientId, "clientName": clientName.text, "clientAddress": clientAddress.text,
                 "clientBtwNumber": clientBtw.text, "reference": reference.text, "issueDate": root.issueDate,
                 "dueDate": root.dueDate, "notes": notes.text, "lines": root.lines }
    }
    function save(quiet) {
        root.lineError = Business.saveDraft(root.invoiceId, root.form(), quiet)
        return root.lineError.length === 0
    }

    // Back link and status.
    RowLayout {
        Layout.fillWidth: true
        ActionButton {
            objectName: "backToInvoices"
            iconName: "chevron-left"
            text: "Invoices"
            onClicked: Router.navigate("/business/invoices")
        }
        Item { Layout.fillWidth: true }
        StatusBadge { visible: root.invoice.found === true; status: root.invoice.displayStatus || "" }
    }

    EmptyState {
        Layout.fillWidth: true
        visible: root.invoice.found !== true
        iconName: "receipt"
        title: "Invoice not found"
        message: "It may have been deleted."
        actionText: "All invoices"
        onActionTriggered: Router.navigate("/business/invoices")
    }

    // ---- the draft editor ---------------------------------------------------
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.draft
        spacing: 14

        BizText {
            Layout.fillWidth: true
            visible: { Business.revision; return !Business.hasCompanyName() }
            color: Theme.danger
            text: "Fill in your business profile first, so your name, KvK and BTW number are on the invoice."
        }
        BizText {
            Layout.fillWidth: true
            visible: { Business.revision; return Business.korOn() }
            secondary: true
            text: "KOR is on in your business profile: the invoice says you are exempt from BTW."
        }

        Card {
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 12
                BizText { text: "Client and dates"; strong: true; font.pixelSize: 17 }
                ChoiceField {
                    Layout.fillWidth: true
                    label: "Client"
                    options: root.invoice.clientOptions || []
                    value: root.clientId
                    onChosen: value => {
                        root.clientId = value
                        const details = Business.clientDetails(value)
                        clientName.text = details.name
                        clientAddress.text = details.address
                        clientBtw.text = details.btwNumber
                        Business.saveDraft(root.invoiceId, { "clientId": value, "clientName": details.name,
                            "clientAddress": details.address, "clientBtwNumber": details.btwNumber,
                            "reference": root.invoice.reference, "issueDate": root.invoice.issueDate,
                            "dueDate": root.invoice.dueDate, "notes": root.invoice.notes,
                            "lines": root.invoice.lineRows }, true)
                    }
                }
                FormField { id: clientName; objectName: "nameOnInvoice"; Layout.fillWidth: true; label: "Name on invoice"; maximumLength: 120 }
                TextAreaField { id: clientAddress; Layout.fillWidth: true; label: "Address"; minHeight: 66 }
                FormField {
                    id: clientBtw
                    Layout.fillWidth: true
                    label: "Client BTW number"
                    maximumLength: 20
                    error: root.formTotals.reverseCharge === true && clientBtw.text.trim().length === 0
                           ? "BTW verlegd needs the client’s BTW number." : ""
                }
                FormField {
                    id: reference
                    Layout.fillWidth: true
                    label: "Reference (optional)"
                    maximumLength: 120
                    placeholderText: "PO number, project…"
                }
                DatePicker {
                    Layout.fillWidth: true
                    label: "Invoice date"
                    clearable: false
                    date: root.issueDate
                    onPicked: date => {
                        root.issueDate = date
                        root.dueDate = Business.dueFor(root.invoiceId, date)
                    }
                }
                DatePicker {
                    Layout.fillWidth: true
                    label: "Due date"
                    clearable: false
                    date: root.dueDate
                    hint: root.invoice.paymentTerm || ""
                    onPicked: date => root.dueDate = date
                }
            }
        }

        Card {
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 12
                BizText { text: "Lines"; strong: true; font.pixelSize: 17 }
                Repeater {
                    model: root.lines
                    delegate: ColumnLayout {
                        id: lineRow
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 6
                        GridLayout {
                            Layout.fillWidth: true
                            columns: root.wide ? 5 : 2
                            columnSpacing: 8
                            rowSpacing: 6
                            FormField {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 400
                                Layout.columnSpan: root.wide ? 1 : 2
                                label: "Description"
                                maximumLength: 500
                                text: lineRow.modelData.description
                                onTextChanged: if (text !== lineRow.modelData.description) root.setLine(lineRow.index, "description", text)
                            }
                            FormField {
                                objectName: "quantity " + (lineRow.index + 1)
                                Layout.preferredWidth: 90
                                Layout.maximumWidth: 110
                                Layout.fillWidth: !root.wide
                                label: "Qty / hours"
                                inputMethodHints: Qt.ImhFormattedNumbersOnly
                                text: lineRow.modelData.quantity
                                onTextChanged: if (text !== lineRow.modelData.quantity) root.setLine(lineRow.index, "quantity", text)
                            }
                            FormField {
                                objectName: "price " + (lineRow.index + 1)
                                Layout.preferredWidth: 120
                                Layout.maximumWidth: 140
                                Layout.fillWidth: !root.wide
                                label: "Price excl."
                                text: lineRow.modelData.price
                                onTextChanged: if (text !== lineRow.modelData.price) root.setLine(lineRow.index, "price", text)
                            }
                            ChoiceField {
                                Layout.preferredWidth: 150
                                Layout.maximumWidth: 170
                                label: "BTW"
                                options: { Business.revision; return Business.rateOptions() }
                                value: lineRow.modelData.rate
                                onChosen: value => root.setLine(lineRow.index, "rate", value)
                            }
                            IconAction {
                                iconName: "trash-2"
                                name: "Remove line " + (lineRow.index + 1)
                                onClicked: {
                                    const copy = root.lines.slice()
                                    copy.splice(lineRow.index, 1)
                                    root.lines = copy
                                }
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            BizText {
                                Layout.fillWidth: true
                                visible: lineRow.modelData.billed > 0
                                text: "Bills " + lineRow.modelData.billed + " time entries"
                                secondary: true
                            }
                            Item { Layout.fillWidth: true; visible: lineRow.modelData.billed === 0 }
                            BizText {
                                Layout.alignment: Qt.AlignRight
                                wrapMode: Text.NoWrap
                                visible: root.formTotals.valid === true
                                text: root.formTotals.valid ? root.formTotals.amounts[lineRow.index] || "" : ""
                                secondary: true
                            }
                        }
                    }
                }
                ActionButton {
                    objectName: "addLine"
                    iconName: "plus"
                    text: "Add line"
                    onClicked: {
                        const copy = root.lines.slice()
                        const rates = Business.rateOptions()
                        copy.push({ "id": "", "description": "", "quantity": "1",
                                    "price": Business.newFormLine(root.invoiceId),
                                    "rate": Business.korOn() ? "0" : rates[0].value, "timeEntryIds": [], "billed": 0 })
                        root.lines = copy
                    }
                }
                BizText {
                    Layout.fillWidth: true
                    visible: root.formTotals.valid !== true && (root.formTotals.error || "").length > 0
                    text: root.formTotals.error || ""
                    color: Theme.danger
                }
                TotalsBlock {
                    Layout.fillWidth: true
                    visible: root.formTotals.valid === true
                    totals: root.formTotals
                }
            }
        }

        TextAreaField { id: notes; Layout.fillWidth: true; label: "Note on the invoice (optional)" }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            ActionButton {
                objectName: "markSent"
                kind: "primary"
                text: root.invoice.credit ? "Issue credit invoice" : "Mark as sent"
                onClicked: if (root.save(true)) issueConfirm.open()
            }
            ActionButton { objectName: "saveDraft"; text: "Save draft"; onClicked: root.save(false) }
            ActionButton {
                objectName: "previewPdf"
                iconName: "eye"
                text: "Preview PDF"
                onClicked: if (root.save(true)) Business.previewPdf(root.invoiceId)
            }
            ActionButton { objectName: "deleteDraft"; text: "Delete draft"; kind: "destructive"; onClicked: deleteConfirm.open() }
        }
    }

    // ---- the invoice view ---------------------------------------------------
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.invoice.found === true && !root.draft
        spacing: 14

        Card {
            Layout.fillWidth: true
            GridLayout {
                width: parent.width
                columns: root.wide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 2
                    BizText { text: "Client"; secondary: true }
                    BizText { Layout.fillWidth: true; text: root.invoice.clientName || ""; strong: true }
                    BizText { Layout.fillWidth: true; text: root.invoice.clientAddress || ""; visible: text.length > 0 }
                    BizText {
                        visible: (root.invoice.clientBtwNumber || "").length > 0
                        text: "BTW " + (root.invoice.clientBtwNumber || "")
                    }
                }
                GridLayout {
                    Layout.alignment: Qt.AlignTop
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 4
                    BizText { text: "Invoice date"; secondary: true }
                    BizText { text: root.invoice.issueDateText || "" }
                    BizText { text: "Due date"; secondary: true; visible: !root.invoice.credit }
                    BizText { text: root.invoice.dueDateText || ""; visible: !root.invoice.credit }
                    BizText { text: "Paid on"; secondary: true; visible: (root.invoice.paidDateText || "").length > 0 }
                    BizText { text: root.invoice.paidDateText || ""; visible: (root.invoice.paidDateText || "").length > 0 }
                    BizText { text: "Reference"; secondary: true; visible: (root.invoice.reference || "").length > 0 }
                    BizText { text: root.invoice.reference || ""; visible: (root.invoice.reference || "").length > 0 }
                }
            }
        }

        BizText {
            Layout.fillWidth: true
            visible: root.invoice.credit === true
            text: "Credits invoice " + (root.invoice.creditsNumber || "") + "."
        }
        Repeater {
            model: root.invoice.creditedBy || []
            delegate: ActionButton {
                required property var modelData
                text: "Credited by " + modelData.label + "."
                onClicked: Router.navigate("/business/invoices/" + modelData.id)
            }
        }

        Card {
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 10
                Repeater {
                    model: root.invoice.lineRows || []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            BizText { Layout.fillWidth: true; text: modelData.description.length > 0 ? modelData.description : "—" }
                            BizText { Layout.fillWidth: true; text: modelData.detail; secondary: true }
                        }
                        BizText { text: modelData.amount; wrapMode: Text.NoWrap }
                    }
                }
                TotalsBlock { Layout.fillWidth: true; totals: root.invoice.totals || ({}) }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            ActionButton {
                objectName: "downloadPdf"
                iconName: "download"
                text: "Download PDF"
                onClicked: {
                    saveDialog.selectedFile = Business.suggestedPdfFile(root.invoiceId)
                    saveDialog.open()
                }
            }
            ActionButton {
                objectName: "markPaid"
                visible: root.invoice.canMarkPaid === true
                kind: "primary"
                text: "Mark as paid"
                onClicked: { paidDialog.date = Business.today(); paidDialog.open() }
            }
            ActionButton {
                objectName: "notPaid"
                visible: root.invoice.canMarkUnpaid === true
                text: "Not paid"
                onClicked: Business.setPaid(root.invoiceId, "")
            }
            ActionButton {
                objectName: "creditInvoice"
                visible: root.invoice.canCredit === true
                kind: "destructive"
                text: "Credit invoice"
                onClicked: creditConfirm.open()
            }
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "pdfFileDialog"
        parentWindow: root.Window.window
        title: "Save the PDF"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: ["PDF (*.pdf)"]
        // The file the user chose: written, and "PDF saved" once it is.
        function chosen(file) { Business.savePdf(root.invoiceId, file.toString()) }
        onAccepted: saveDialog.chosen(saveDialog.selectedFile)
    }
    ConfirmDialog {
        id: issueConfirm
        title: root.invoice.credit ? "Issue this credit invoice?" : "Mark as sent?"
        description: "It gets the next invoice number and can't be changed or deleted afterwards (Dutch rules want an unbroken numbering). Mistakes are fixed with a credit invoice."
        confirmText: "Give it a number"
        destructive: false
        onConfirmed: if (Business.issue(root.invoiceId)) issueConfirm.close()
    }
    ConfirmDialog {
        id: deleteConfirm
        title: "Delete this draft?"
        description: "Hours on it become unbilled again."
        onConfirmed: {
            if (Business.deleteDraft(root.invoiceId)) {
                deleteConfirm.close()
                Router.navigate("/business/invoices")
            }
        }
    }
    ConfirmDialog {
        id: creditConfirm
        title: "Make a credit invoice?"
        description: "A draft credit invoice is made with the same lines as negative amounts. When you issue it, this invoice is marked as credited and its hours can be billed again."
        confirmText: "Make credit"
        onConfirmed: {
            const id = Business.makeCredit(root.invoiceId)
            if (id.length > 0) {
                creditConfirm.close()
                Router.navigate("/business/invoices/" + id)
            }
        }
    }
    EditDialog {
        id: paidDialog
        property string date
        title: "Mark as paid"
        description: "When did the money arrive?"
        submitText: "Mark as paid"
        onSubmitted: if (Business.setPaid(root.invoiceId, paidDialog.date)) paidDialog.close()
        DatePicker {
            Layout.fillWidth: true
            label: "Paid on"
            clearable: false
            date: paidDialog.date
            onPicked: date => paidDialog.date = date
        }
    }
}
