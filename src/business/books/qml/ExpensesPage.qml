import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "/business/expenses": the expenses, newest first, with their editor.
BusinessFrame {
    id: root
    title: "Expenses"
    actionText: "New expense"
    actionName: "addExpense"
    readonly property var rows: { Business.revision; return Business.expenseRows() }
    onActionTriggered: editor.openFor("")

    EmptyState {
        Layout.fillWidth: true
        Layout.topMargin: 24
        visible: root.rows.length === 0
        iconName: "wallet"
        title: "No business expenses yet"
        message: "Add what you buy for your business, with the BTW and a photo of the receipt."
        actionText: "Add an expense"
        onActionTriggered: editor.openFor("")
    }

    Card {
        Layout.fillWidth: true
        visible: root.rows.length > 0
        padding: 6
        ColumnLayout {
            width: parent.width
            spacing: 0
            Repeater {
                model: root.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: rowLayout.implicitHeight + 16
                    radius: 8
                    color: area.containsMouse ? Theme.fill : "transparent"
                    MouseArea {
                        id: area
                        objectName: "expense " + row.modelData.title
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: editor.openFor(row.modelData.id)
                    }
                    RowLayout {
                        id: rowLayout
                        anchors.fill: parent
                        anchors.margins: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            BizText { Layout.fillWidth: true; text: row.modelData.title }
                            BizText { Layout.fillWidth: true; text: row.modelData.detail; secondary: true }
                        }
                        Icon {
                            visible: row.modelData.hasReceipt
                            name: "paperclip"
                            size: 15
                            color: Theme.secondaryText
                            Accessible.name: "Has receipt"
                        }
                        ColumnLayout {
                            spacing: 2
                            BizText { Layout.alignment: Qt.AlignRight; text: row.modelData.amount; strong: true; wrapMode: Text.NoWrap }
                            BizText { Layout.alignment: Qt.AlignRight; text: row.modelData.btw; secondary: true; wrapMode: Text.NoWrap }
                        }
                        IconAction {
                            iconName: "trash-2"
                            name: "Delete expense"
                            onClicked: Business.deleteExpense(row.modelData.id)
                        }
                    }
                }
            }
        }
    }

    EditDialog {
        id: editor
        property string expenseId: ""
        property var errors: ({})
        property string date: ""
        property string category: "Other"
        property string rate: ""
        property string receipt: "keep"
        property string receiptName: ""
        property string receiptId: ""      // the stored receipt, until another is picked
        property string receiptImage: ""   // what the thumbnail shows
        property bool btwTyped: false
        property string paymentId: ""
        property var payments: []
        description: "The BTW you paid counts as voorbelasting in your BTW overview."

        function propose() {
            if (editor.btwTyped || editor.rate.length === 0)
                return
            const proposed = Business.btwProposal(amount.text, editor.rate)
            if (proposed.length > 0)
                btw.text = proposed
        }

        // A payment chosen while the amount is empty brings its amount, the
        // bill's name as the supplier (when none is typed) and its paid date.
        function choosePayment(value) {
            editor.paymentId = value
            const chosen = editor.payments.find(o => o.value === value)
            if (value.length === 0 || !chosen || chosen.amount === undefined || amount.text.trim().length > 0)
                return
            amount.text = chosen.amount
            if (supplier.text.trim().length === 0)
                supplier.text = chosen.billName
            editor.date = chosen.paidDate
            editor.propose()
        }

        function openFor(id) {
            const form = Business.expenseEditor(id)
            editor.expenseId = id
            editor.errors = ({})
            editor.title = form.title
            editor.submitText = form.submitText
            editor.date = form.date
            supplier.text = form.supplier
            what.text = form.description
            editor.category = form.category
            amount.text = form.amount
            btw.text = form.btw
            editor.rate = form.rate
            notes.text = form.notes
            editor.receipt = "keep"
            editor.receiptName = form.receiptName
            editor.receiptId = form.receiptId
            editor.receiptImage = form.receiptImage
            editor.btwTyped = id.length > 0
            editor.paymentId = form.paymentId
            editor.payments = Business.paymentOptions(form.paymentId)
            editor.open()
        }
        onSubmitted: {
            const result = Business.saveExpense(editor.expenseId, {
                "date": editor.date, "supplier": supplier.text, "description": what.text,
                "category": editor.category, "amount": amount.text, "btw": btw.text, "rate": editor.rate,
                "notes": notes.text, "receipt": editor.receipt, "paymentId": editor.paymentId })
            editor.errors = result
            if (Object.keys(result).length === 0)
                editor.close()
        }

        DatePicker {
            Layout.fillWidth: true
            label: "Date"
            clearable: false
            date: editor.date
            onPicked: date => editor.date = date
        }
        FormField { id: supplier; objectName: "expenseSupplier"; Layout.fillWidth: true; label: "Supplier"; maximumLength: 120 }
        FormField { id: what; Layout.fillWidth: true; label: "Description"; maximumLength: 500 }
        MoneyField {
            id: amount
            objectName: "expenseAmount"
            Layout.fillWidth: true
            label: "Amount incl. BTW"
            error: editor.errors.amount || ""
            input.onTextEdited: editor.propose()
        }
        ChoiceField {
            Layout.fillWidth: true
            label: "BTW rate"
            options: {
                const list = Business.rateOptions().filter(o => o.value !== "verlegd")
                list.push({ "value": "", "label": "Other / mixed" })
                return list
            }
            value: editor.rate
            onChosen: value => {
                editor.rate = value
                editor.btwTyped = false
                editor.propose()
            }
        }
        MoneyField {
            id: btw
            objectName: "expenseBtw"
            Layout.fillWidth: true
            label: "BTW amount"
            input.onTextEdited: editor.btwTyped = true
        }
        ChoiceField {
            Layout.fillWidth: true
            label: "Category"
            options: Business.categoryOptions()
            value: editor.category
            onChosen: value => editor.category = value
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            ChoiceField {
                objectName: "expensePayment"
                Layout.fillWidth: true
                label: "Linked Finance payment"
                options: editor.payments
                value: editor.paymentId
                onChosen: value => editor.choosePayment(value)
            }
            BizText {
                Layout.fillWidth: true
                text: "Connects this expense to a bill payment in Finance."
                secondary: true
                font.pixelSize: 12
            }
        }
        // "Receipt": an image as a thumbnail, another stored file as a link
        // that saves it under its name; "Replace" and remove, or one button.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            BizText { text: "Receipt"; strong: true; font.pixelSize: 13 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Image {
                    visible: editor.receiptImage.length > 0
                    source: editor.receiptImage
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    Accessible.role: Accessible.Graphic
                    Accessible.name: editor.receiptName
                }
                ActionButton {
                    objectName: "saveReceipt"
                    visible: editor.receiptImage.length === 0 && editor.receiptId.length > 0
                    iconName: "download"
                    text: editor.receiptName
                    onClicked: {
                        receiptSaver.selectedFile = Business.suggestedFile(editor.receiptId)
                        receiptSaver.open()
                    }
                }
                BizText {
                    Layout.fillWidth: true
                    visible: editor.receiptName.length > 0 && editor.receiptId.length === 0
                    text: editor.receiptName
                    secondary: true
                    elide: Text.ElideMiddle
                    wrapMode: Text.NoWrap
                }
                Item { Layout.fillWidth: true; visible: editor.receiptId.length > 0 }
                ActionButton {
                    objectName: "attachReceipt"
                    text: editor.receiptName.length > 0 ? "Replace" : "Attach receipt"
                    iconName: "upload"
                    onClicked: receiptPicker.open()
                }
                IconAction {
                    visible: editor.receiptName.length > 0
                    iconName: "x"
                    name: "Remove receipt"
                    onClicked: {
                        editor.receipt = "clear"
                        editor.receiptName = ""
                        editor.receiptId = ""
                        editor.receiptImage = ""
                    }
                }
            }
        }
        TextAreaField { id: notes; Layout.fillWidth: true; label: "Notes" }
    }

    FileDialog {
        id: receiptPicker
        parentWindow: root.Window.window
        title: "Choose a receipt"
        nameFilters: ["Images and PDF (*.png *.jpg *.jpeg *.webp *.pdf)"]
        onAccepted: {
            editor.receipt = receiptPicker.selectedFile.toString()
            const parts = editor.receipt.split("/")
            editor.receiptName = decodeURIComponent(parts[parts.length - 1])
            editor.receiptId = ""
            editor.receiptImage = /\.(png|jpe?g|webp)$/i.test(editor.receiptName) ? editor.receipt : ""
        }
    }
    FileDialog {
        id: receiptSaver
        objectName: "receiptFileDialog"
        parentWindow: root.Window.window
        title: "Save the receipt"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        onAccepted: Business.saveFileAs(editor.receiptId, receiptSaver.selectedFile)
    }
}
