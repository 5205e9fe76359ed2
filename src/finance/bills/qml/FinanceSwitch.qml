import QtQuick
import Quillor.Core
import Quillor.Ui

// On narrow screens the three finance pages share this switch: "Overview",
// "Bills", "Budgets" (wide screens have the same entries in the sidebar).
SegmentedControl {
    id: root
    property string current // "/finance", "/finance/bills" or "/finance/budgets"
    accessibleName: "Finance pages"
    value: root.current
    options: [
        { "value": "/finance", "label": "Overview" },
        { "value": "/finance/bills", "label": "Bills" },
        { "value": "/finance/budgets", "label": "Budgets" }
    ]
    onPicked: (path) => Router.navigate(path)
}
