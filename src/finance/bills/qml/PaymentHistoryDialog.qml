import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "{name}: payments": newest due date first, "Mark unpaid" on the latest
// and "Remove" on older ones, each asked first.
ModalSheet {
    id: root
    preferredWidth: 500

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: BillPayments.historyTitle
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: BillPayments.historyText
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        EmptyState {
            Layout.fillWidth: true
            visible: BillPayments.history.length === 0
            iconName: "history"
            title: "Nothing paid yet"
            message: "Payments appear here when you mark this bill as paid."
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: BillPayments.history
                delegate: Rectangle {
                    id: paymentRow
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: paymentLine.implicitHeight + 20
                    radius: 10
                    color: Theme.fill
                    RowLayout {
                        id: paymentLine
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 8
                        spacing: 10
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                textFormat: Text.PlainText
                                text: paymentRow.modelData.amount
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: paymentRow.modelData.line
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                elide: Text.ElideRight
                            }
                        }
                        ActionButton {
                            compact: true
                            kind: "secondary"
                            text: paymentRow.modelData.latest ? "Mark unpaid" : "Remove"
                            onClicked: {
                                const texts = BillPayments.unpaidConfirmation(paymentRow.modelData.paymentId)
                                confirmUnpaid.paymentId = paymentRow.modelData.paymentId
                                confirmUnpaid.title = texts.title
                                confirmUnpaid.description = texts.description
                                confirmUnpaid.open()
                            }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            ActionButton {
                kind: "secondary"
                text: "Close"
                onClicked: root.close()
            }
        }
    }

    ConfirmDialog {
        id: confirmUnpaid
        property string paymentId
        confirmText: "Mark unpaid"
        onConfirmed: {
            if (BillPayments.markUnpaid(confirmUnpaid.paymentId))
                confirmUnpaid.close()
        }
    }
    onClosed: confirmUnpaid.close()
}
