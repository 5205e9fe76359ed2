import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "/business": the timer, four tiles, the year's hours and the invoices
// that need a reminder.
BusinessFrame {
    id: root
    title: "Business"
    readonly property var figures: { Business.revision; Business.minuteMs; return Business.overview() }
    subtitle: root.figures.subtitle
    actionText: "New invoice"
    actionName: "overviewNewInvoice"
    onActionTriggered: newInvoice.start()

    Card {
        Layout.fillWidth: true
        visible: !root.figures.hasCompany
        padding: 14
        RowLayout {
            width: parent.width
            BizText {
                Layout.fillWidth: true
                text: "Set up your business profile (name, KvK, BTW number, IBAN) so it appears on your invoices."
            }
            ActionButton { text: "Business profile"; onClicked: Router.navigate("/business/profile") }
        }
    }

    TimerCard { Layout.fillWidth: true }

    GridLayout {
        Layout.fillWidth: true
        columns: root.wide ? 4 : 2
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: root.figures.tiles
            delegate: Card {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                padding: 14
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    BizText { Layout.fillWidth: true; text: modelData.label; secondary: true }
                    BizText {
                        Layout.fillWidth: true
                        text: modelData.value
                        font.pixelSize: 22
                        strong: true
                        color: modelData.danger === true ? Theme.danger : Theme.text
                    }
                    BizText { Layout.fillWidth: true; text: modelData.hint; secondary: true }
                }
            }
        }
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                BizText { Layout.fillWidth: true; text: root.figures.hoursTitle; strong: true }
                ActionButton { text: "Details"; onClicked: Router.navigate("/business/reports") }
            }
            BizText { Layout.fillWidth: true; text: root.figures.hoursLine; secondary: true }
            HoursBar { fraction: root.figures.hoursFraction; label: "Hours towards your yearly target" }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.figures.reminders.length > 0
        spacing: 6
        BizText { text: "Overdue: send a reminder"; strong: true }
        Repeater {
            model: root.figures.reminders
            delegate: Rectangle {
                id: reminder
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: reminderRow.implicitHeight + 20
                radius: 10
                color: reminderArea.containsMouse ? Theme.fill : Theme.surface
                MouseArea {
                    id: reminderArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: Router.navigate("/business/invoices/" + reminder.modelData.id)
                }
                RowLayout {
                    id: reminderRow
                    anchors.fill: parent
                    anchors.margins: 10
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        BizText { Layout.fillWidth: true; text: reminder.modelData.label; strong: true }
                        BizText { Layout.fillWidth: true; text: reminder.modelData.due; secondary: true }
                    }
                    BizText { text: reminder.modelData.total; wrapMode: Text.NoWrap }
                    StatusBadge { status: "overdue" }
                }
            }
        }
    }

    RowLayout {
        spacing: 8
        ActionButton { text: root.figures.invoicesLink; onClicked: Router.navigate("/business/invoices") }
        ActionButton { text: root.figures.expensesLink; onClicked: Router.navigate("/business/expenses") }
    }

    NewInvoiceDialog { id: newInvoice }
}
