import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One bill: a square in its category's colour, name and status pill, the
// frequency (or when a paid one-off bill was due), category, payment method
// and last payment, the amount, "Paid" for open bills, and the menu.
// `compact` leaves out the second line (the Today widget).
Rectangle {
    id: root
    required property string billId
    required property string name
    required property string kind
    required property string amount
    required property string categoryColor
    required property string line
    required property string category
    required property string method
    required property string lastPaid
    required property string pill
    required property string tone
    required property bool canPay
    required property bool active
    required property bool paid
    property bool compact: false

    readonly property color toneColor: root.tone === "overdue" ? Theme.danger
        : (root.tone === "today" || root.tone === "soon" ? Theme.warning
        : (root.tone === "paid" ? Theme.success : Theme.secondaryText))

    implicitHeight: row.implicitHeight + 24
    radius: 14
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: root.name

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 12

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: 9
            color: root.categoryColor
            Icon {
                anchors.centerIn: parent
                name: root.kind === "subscription" ? "repeat" : "receipt"
                size: 18
                color: "#FFFFFF"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            // Name and pill side by side; on a narrow row the pill goes
            // under the name.
            Item {
                id: titleLine
                Layout.fillWidth: true
                readonly property bool tight: root.width < 560
                implicitHeight: tight ? nameText.implicitHeight + 4 + statusPill.height
                                      : Math.max(nameText.implicitHeight, statusPill.height)
                Text {
                    id: nameText
                    textFormat: Text.PlainText
                    y: titleLine.tight ? 0 : (titleLine.height - height) / 2
                    width: titleLine.tight ? Math.min(implicitWidth, titleLine.width)
                                           : Math.min(implicitWidth, titleLine.width - statusPill.width - 8)
                    text: root.name
                    color: root.active ? Theme.text : Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: statusPill
                    x: titleLine.tight ? 0 : nameText.width + 8
                    y: titleLine.tight ? nameText.height + 4 : (titleLine.height - height) / 2
                    width: pillText.implicitWidth + 14
                    height: 22
                    radius: 11
                    color: Qt.rgba(root.toneColor.r, root.toneColor.g, root.toneColor.b, 0.14)
                    Text {
                        id: pillText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.pill
                        color: root.toneColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !root.compact
                text: [root.line, root.category, root.method, root.lastPaid].filter(part => part.length > 0).join(" · ")
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }

        Text {
            textFormat: Text.PlainText
            text: root.amount
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        ActionButton {
            visible: root.canPay
            compact: true
            kind: "secondary"
            text: "Paid"
            Accessible.name: "Mark “" + root.name + "” paid"
            onClicked: Bills.quickPay(root.billId)
        }

        IconAction {
            id: menuButton
            iconName: "ellipsis"
            name: "Options for “" + root.name + "”"
            onClicked: menu.popup(menuButton, 0, menuButton.height)
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit"
                    iconName: "pencil"
                    onTriggered: BillDialogs.open("bill", { "id": root.billId })
                }
                ActionMenuItem {
                    visible: root.canPay
                    height: visible ? implicitHeight : 0
                    text: "Mark paid with date or amount…"
                    iconName: "calendar-check"
                    onTriggered: BillDialogs.open("payBill", { "id": root.billId })
                }
                ActionMenuItem {
                    text: "Payment history"
                    iconName: "history"
                    onTriggered: BillDialogs.open("billHistory", { "id": root.billId })
                }
                ActionMenuItem {
                    visible: !root.paid
                    height: visible ? implicitHeight : 0
                    text: root.active ? "Pause" : "Resume"
                    iconName: root.active ? "pause" : "play"
                    onTriggered: Bills.setActive(root.billId, !root.active)
                }
                ActionMenuItem {
                    text: "Delete"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: BillDialogs.open("deleteBill", { "id": root.billId })
                }
            }
        }
    }
}
