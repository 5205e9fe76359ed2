import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "/business/reports": the BTW of a quarter, the numbering check of its
// year and the hours of the year.
BusinessFrame {
    id: root
    title: "BTW & hours"
    property int year: 0
    property int quarterNumber: 0
    readonly property var report: { Business.revision; return Business.quarter(root.year, root.quarterNumber) }

    function step(delta) {
        let q = root.report.quarter + delta
        let y = root.report.year
        if (q < 1) { q = 4; y -= 1 }
        if (q > 4) { q = 1; y += 1 }
        root.year = y
        root.quarterNumber = q
    }

    RowLayout {
        Layout.fillWidth: true
        IconAction { iconName: "chevron-left"; name: "Previous quarter"; onClicked: root.step(-1) }
        BizText {
            objectName: "quarterTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.report.title
            strong: true
            font.pixelSize: 18
        }
        IconAction { iconName: "chevron-right"; name: "Next quarter"; onClicked: root.step(1) }
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 6
            BizText { text: "Turnover (" + root.report.invoiceCount + " invoices)"; strong: true }
            Repeater {
                model: root.report.groups
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    BizText { Layout.fillWidth: true; text: modelData.label; secondary: true }
                    BizText { text: modelData.amount }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                BizText { Layout.fillWidth: true; text: "BTW charged" }
                BizText { objectName: "btwCharged"; text: root.report.charged; strong: true }
            }
            RowLayout {
                Layout.fillWidth: true
                BizText { Layout.fillWidth: true; text: "Reverse-charge turnover"; secondary: true }
                BizText { text: root.report.reverseCharge }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }
            BizText { text: "Expenses (" + root.report.expenseCount + ")"; strong: true }
            RowLayout {
                Layout.fillWidth: true
                BizText { Layout.fillWidth: true; text: "Spent"; secondary: true }
                BizText { text: root.report.spent }
            }
            RowLayout {
                Layout.fillWidth: true
                BizText { Layout.fillWidth: true; text: "BTW paid" }
                BizText { objectName: "btwPaid"; text: root.report.paid; strong: true }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }
            RowLayout {
                Layout.fillWidth: true
                BizText { Layout.fillWidth: true; text: root.report.balanceLabel; strong: true }
                BizText { objectName: "btwBalance"; text: root.report.balance; strong: true; font.pixelSize: 18 }
            }
        }
    }

    Card {
        Layout.fillWidth: true
        visible: root.report.duplicates.length > 0 || root.report.missing.length > 0
        ColumnLayout {
            width: parent.width
            spacing: 4
            BizText { text: "Invoice numbers of " + root.report.year; strong: true; color: Theme.danger }
            BizText { Layout.fillWidth: true; visible: root.report.missing.length > 0; text: "Missing: " + root.report.missing }
            BizText { Layout.fillWidth: true; visible: root.report.duplicates.length > 0; text: "Used twice: " + root.report.duplicates }
        }
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 6
            BizText { text: "Hours in " + root.report.year; strong: true }
            BizText { text: root.report.hoursTotal + " (billable " + root.report.hoursBillable + ") of " + root.report.hoursTarget + " h"; secondary: true }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: Theme.fill
                Rectangle {
                    width: parent.width * root.report.hoursFraction
                    height: parent.height
                    radius: 4
                    color: Theme.accent
                }
            }
            BizText {
                visible: root.report.hoursTarget !== "0"
                text: root.report.onTrack ? "On track" : "Behind"
                color: root.report.onTrack ? Theme.success : Theme.warning
            }
        }
    }
}
