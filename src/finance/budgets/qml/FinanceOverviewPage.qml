import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui
import Quillor.Bills

// The finance overview ("/finance"): four figures, the upcoming bills with
// quick pay, this month's budgets and the monthly totals chart.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: FinanceOverview.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: FinanceOverview.state === "loading"
            text: "Loading finance"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: FinanceOverview.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your finances"
            message: FinanceOverview.errorText
            actionText: "Reload"
            onActionTriggered: Bills.reload()
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: FinanceOverview.state === "ready"
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: page
            x: Math.max(root.sideMargin, (scroller.width - 860) / 2)
            y: root.wide ? 20 : 8
            width: Math.min(860, scroller.width - 2 * root.sideMargin)
            spacing: 16

            FinanceSwitch {
                Layout.fillWidth: true
                visible: !root.wide
                current: "/finance"
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: "Finance"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: FinanceOverview.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                ActionButton {
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New bill"
                    onClicked: BillDialogs.open("bill")
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: !FinanceOverview.hasBills
                iconName: "wallet"
                title: "Track your bills"
                message: "Add rent, utilities and subscriptions to see what's due, and how much you spend each month."
                actionText: "Add your first bill"
                onActionTriggered: BillDialogs.open("bill")
            }

            GridLayout {
                Layout.fillWidth: true
                visible: FinanceOverview.hasBills
                columns: root.wide ? 4 : 2
                columnSpacing: 10
                rowSpacing: 10
                Repeater {
                    model: FinanceOverview.figures
                    delegate: Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: figure.implicitHeight + 28
                        radius: 14
                        color: Theme.surface
                        border.width: Theme.dark ? 1 : 0
                        border.color: Theme.separator
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.title + ": " + modelData.value + ", " + modelData.caption
                        ColumnLayout {
                            id: figure
                            anchors.fill: parent
                            anchors.margins: 14
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.title
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.value
                                color: modelData.danger ? Theme.danger : Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 20
                                font.weight: Font.Bold
                                // Large amounts shrink to fit a narrow card rather than lose digits.
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 11
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.caption
                                color: Theme.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            // Upcoming bills.
            Rectangle {
                Layout.fillWidth: true
                visible: FinanceOverview.hasBills
                implicitHeight: upcoming.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator
                ColumnLayout {
                    id: upcoming
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Upcoming bills"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        ChoiceField {
                            Layout.preferredWidth: 130
                            label: "Period"
                            showLabel: false
                            options: [{ "value": "7", "label": "7 days" }, { "value": "30", "label": "30 days" }]
                            value: String(FinanceOverview.period)
                            onChosen: (value) => FinanceOverview.period = Number(value)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: FinanceOverview.upcoming.length === 0
                        text: "Nothing due in the next " + FinanceOverview.period + " days."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    Repeater {
                        model: FinanceOverview.upcoming
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 12
                            ColumnLayout {
                                Layout.preferredWidth: 86
                                spacing: 0
                                Text {
                                    textFormat: Text.PlainText
                                    text: modelData.date
                                    color: modelData.overdue ? Theme.danger : Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    visible: modelData.overdue
                                    text: "overdue"
                                    color: Theme.danger
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                }
                            }
                            ActionButton {
                                Layout.maximumWidth: implicitWidth
                                kind: "plain"
                                compact: true
                                text: modelData.name
                                onClicked: BillDialogs.open("bill", { "id": modelData.billId })
                            }
                            Item { Layout.fillWidth: true }
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.amount
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                            Item {
                                implicitWidth: 34
                                implicitHeight: 34
                                IconAction {
                                    anchors.centerIn: parent
                                    visible: modelData.canPay
                                    iconName: "check"
                                    name: "Mark " + modelData.name + " as paid"
                                    onClicked: Bills.quickPay(modelData.billId)
                                }
                            }
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Total"
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: FinanceOverview.upcomingTotal
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Item { implicitWidth: 34 }
                    }
                }
            }

            // Budgets this month.
            Rectangle {
                Layout.fillWidth: true
                visible: FinanceOverview.hasBills
                implicitHeight: budgets.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator
                ColumnLayout {
                    id: budgets
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Budgets this month"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        ActionButton {
                            kind: "plain"
                            compact: true
                            text: "Manage"
                            onClicked: Router.navigate("/finance/budgets")
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: FinanceOverview.budgetBars.length === 0
                        text: "Set budgets on the Budgets page to track them here."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: FinanceOverview.budgetBars
                        delegate: BudgetBar {
                            required property var modelData
                            Layout.fillWidth: true
                            bar: modelData
                        }
                    }
                }
            }

            // Monthly totals.
            Rectangle {
                Layout.fillWidth: true
                visible: FinanceOverview.hasBills
                implicitHeight: totals.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator
                ColumnLayout {
                    id: totals
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        text: "Monthly totals"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Last 6 months and the next 6, based on your bills."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    StackedBarChart {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        bars: FinanceOverview.chartBars
                        series: [
                            { "name": "Paid", "color": Theme.accent },
                            { "name": "Still to pay", "color": Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35) }
                        ]
                        ticks: FinanceOverview.chartTicks
                        reference: FinanceOverview.chartReference
                        referenceName: "Total budget"
                        tableCaption: "Monthly bill totals"
                        tableColumns: ["Month", "Paid", "Still to pay", "Total"]
                        tableRows: FinanceOverview.chartTable
                    }
                }
            }
        }
    }
}
