import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui
import Quillor.Bills

// Bills due in the next 7 days and overdue ones, as compact rows with "Paid".
WidgetFrame {
    id: root
    iconName: "receipt"
    tint: "#FF453A"
    title: "Bills due soon"
    subtitle: Today.billIds.length > 0 ? Today.billsSubtitle : ""
    seeAllText: "See finance overview"
    seeAllLink: "/finance"
    status: Today.billsState
    empty: Today.billIds.length === 0
    emptyIcon: "receipt"
    emptyText: "No bills due in the next 7 days."

    Repeater {
        model: Today.billIds
        delegate: BillRow {
            required property string modelData
            readonly property var bill: Bills.row(modelData)
            Layout.fillWidth: true
            compact: true
            billId: bill.billId || ""
            name: bill.name || ""
            kind: bill.kind || ""
            amount: bill.amount || ""
            categoryColor: bill.categoryColor || ""
            line: bill.line || ""
            category: bill.category || ""
            method: bill.method || ""
            lastPaid: bill.lastPaid || ""
            pill: bill.pill || ""
            tone: bill.tone || ""
            canPay: bill.canPay || false
            active: bill.active || false
            paid: bill.paid || false
        }
    }
}
