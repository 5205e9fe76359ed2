import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "/business/invoices": every invoice and credit invoice, with a filter.
BusinessFrame {
    id: root
    title: "Invoices"
    subtitle: { Business.revision; return Business.invoiceSubtitle() }
    actionText: "New invoice"
    actionName: "newInvoice"
    property string filter: "all"
    readonly property int total: { Business.revision; return Business.invoiceTotal() }
    readonly property var rows: { Business.revision; return Business.invoiceRows(root.filter) }
    onActionTriggered: newInvoice.start()
    Component.onCompleted: if (root.query.new) newInvoice.start()

    SegmentedControl {
        Layout.fillWidth: true
        Layout.maximumWidth: 440
        visible: root.total > 0
        accessibleName: "Show invoices"
        options: { Business.revision; return Business.invoiceFilters() }
        value: root.filter
        onPicked: value => root.filter = value
    }

    EmptyState {
        Layout.fillWidth: true
        Layout.topMargin: 24
        visible: root.rows.length === 0
        iconName: "receipt"
        title: root.total === 0 ? "No invoices yet" : "Nothing here"
        message: "Create an invoice from your hours or from lines you type. It becomes a PDF in your own style."
        actionText: root.total === 0 ? "New invoice" : ""
        onActionTriggered: newInvoice.start()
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
                    implicitHeight: rowLayout.implicitHeight + 18
                    radius: 8
                    color: area.containsMouse ? Theme.fill : "transparent"
                    MouseArea {
                        id: area
                        objectName: "invoice " + row.modelData.title
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: Router.navigate("/business/invoices/" + row.modelData.id)
                    }
                    RowLayout {
                        id: rowLayout
                        anchors.fill: parent
                        anchors.margins: 9
                        spacing: 10
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            BizText { Layout.fillWidth: true; text: row.modelData.title; strong: true }
                            BizText { Layout.fillWidth: true; text: row.modelData.when; secondary: true }
                        }
                        BizText { text: row.modelData.total; wrapMode: Text.NoWrap }
                        StatusBadge { status: row.modelData.status }
                    }
                }
            }
        }
    }

    NewInvoiceDialog { id: newInvoice }
}
