import QtQuick
import Quillor.Core
import Quillor.Ui

// The bill dialogs, mounted once by the shell. They follow the BillDialogs
// state: "bill" (the editor), "payBill", "billHistory" and "deleteBill".
// Closing a dialog clears the state.
Item {
    id: root

    function sync() {
        const kind = BillDialogs.kind
        const payload = BillDialogs.payload
        if (kind === "deleteBill") {
            const texts = Bills.deleteConfirmation(payload.id || "")
            deleteBill.billId = payload.id || ""
            deleteBill.title = texts.title
            deleteBill.description = texts.description
        }
        const dialogs = [[editor, "bill"], [pay, "payBill"], [history, "billHistory"], [deleteBill, "deleteBill"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (BillDialogs.kind === ownKind)
            BillDialogs.close()
    }

    Connections {
        target: BillDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    BillEditorDialog {
        id: editor
        onClosed: root.closed("bill")
    }
    PayBillDialog {
        id: pay
        onClosed: root.closed("payBill")
    }
    PaymentHistoryDialog {
        id: history
        onClosed: root.closed("billHistory")
    }
    ConfirmDialog {
        id: deleteBill
        property string billId
        onConfirmed: {
            if (Bills.deleteBill(deleteBill.billId))
                deleteBill.close()
        }
        onClosed: root.closed("deleteBill")
    }
}
