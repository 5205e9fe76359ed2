import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "/business": the timer, what is open and unbilled, the current quarter
// and the hours of the year.
BusinessFrame {
    id: root
    title: "Business"
    actionText: "New invoice"
    actionName: "overviewNewInvoice"
    readonly property var figures: { Business.revision; return Business.overview() }
    readonly property var quarter: { Business.revision; return Business.quarter(0, 0) }
    onActionTriggered: Router.navigate("/business/invoices?new=1")

    TimerCard { Layout.fillWidth: true }

    GridLayout {
        Layout.fillWidth: true
        columns: root.wide ? 3 : 1
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: [
                { "label": "Open invoices", "value": root.figures.open,
                  "note": root.figures.overdue > 0 ? root.figures.overdue + " overdue" : "" },
                { "label": "Not billed yet", "value": root.figures.unbilled, "note": "" },
                { "label": "BTW " + root.quarter.title, "value": root.quarter.balance, "note": root.quarter.balanceLabel }
            ]
            delegate: Card {
                required property var modelData
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    BizText { text: modelData.label; secondary: true }
                    BizText { text: modelData.value; font.pixelSize: 22; strong: true }
                    BizText { text: modelData.note; secondary: true; visible: text.length > 0; color: Theme.danger }
                }
            }
        }
    }

    Card {
        Layout.fillWidth: true
        visible: root.figures.reminders.length > 0
        ColumnLayout {
            width: parent.width
            spacing: 6
            BizText { text: "Overdue: send a reminder"; strong: true }
            Repeater {
                model: root.figures.reminders
                delegate: ActionButton {
                    required property var modelData
                    text: modelData.label
                    onClicked: Router.navigate("/business/invoices/" + modelData.id)
                }
            }
        }
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 6
            BizText { text: "Hours this year"; strong: true }
            BizText { text: root.quarter.hoursTotal + " of " + root.quarter.hoursTarget + " h"; secondary: true }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: Theme.fill
                Rectangle {
                    width: parent.width * root.quarter.hoursFraction
                    height: parent.height
                    radius: 4
                    color: Theme.accent
                }
            }
        }
    }
}
