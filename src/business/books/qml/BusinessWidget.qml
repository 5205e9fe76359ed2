import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Today's business card: the running timer with "Stop" or the quick start
// form, then the open invoices by due date (the first five) with their
// gross amount and status.
WidgetFrame {
    id: root
    readonly property var invoices: { Business.revision; return Business.openInvoices() }
    iconName: "building-2"
    tint: "#5E5CE6"
    title: "Business"
    subtitle: root.invoices.open > 0
        ? root.invoices.open + " open" + (root.invoices.overdue > 0 ? " · " + root.invoices.overdue + " overdue" : "") : ""
    seeAllText: "See business overview"
    seeAllLink: "/business"
    status: Business.state

    TimerCard {}
    Repeater {
        model: root.invoices.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: rowLayout.implicitHeight + 14
            radius: 8
            color: area.containsMouse ? Theme.fill : "transparent"
            Accessible.role: Accessible.Link
            Accessible.name: row.modelData.title
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: Router.navigate("/business/invoices/" + row.modelData.id)
            }
            RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.margins: 7
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    BizText { Layout.fillWidth: true; text: row.modelData.title; strong: true; elide: Text.ElideRight }
                    BizText { Layout.fillWidth: true; text: row.modelData.when; secondary: true }
                }
                BizText { text: row.modelData.total; wrapMode: Text.NoWrap }
                StatusBadge { status: row.modelData.status }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: root.invoices.open === 0
        spacing: 10
        Icon {
            name: "receipt"
            size: 18
            color: Theme.tertiaryText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "No open invoices."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
