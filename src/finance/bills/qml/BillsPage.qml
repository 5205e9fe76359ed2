import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The Bills page ("/finance/bills"): heading with the monthly total, the
// search and filters (kept in the address as q, kind and category), the
// paused-and-paid switch, the bill rows, and the loading, error and empty
// states. N opens the new-bill editor unless a field has the focus.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property string searchText

    function syncRoute() {
        const query = root.query || {}
        Bills.kind = query.kind || "all"
        Bills.category = query.category || ""
        const q = query.q || ""
        if (!routeTimer.running && q !== root.searchText)
            root.searchText = q
        Bills.query = root.searchText
    }
    onQueryChanged: root.syncRoute()
    Component.onCompleted: root.syncRoute()
    onSearchTextChanged: Bills.query = root.searchText

    function writeRoute() {
        routeTimer.stop()
        Router.navigate(Bills.location())
    }

    Timer {
        id: routeTimer
        interval: 300
        onTriggered: root.writeRoute()
    }

    PageShortcut {
        key: "n"
        enabled: Bills.state === "ready" && !BillDialogs.isOpen
        onActivated: BillDialogs.open("bill")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Bills.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Bills.state === "loading"
            text: "Loading bills"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Bills.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your bills"
            message: Bills.errorText
            actionText: "Reload"
            onActionTriggered: Bills.reload()
        }
    }

    ListView {
        id: billList
        anchors.fill: parent
        visible: Bills.state === "ready"
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: Bills.rows
        leftMargin: Math.max(root.sideMargin, (width - 860) / 2)
        rightMargin: leftMargin
        bottomMargin: 32
        spacing: 8

        delegate: BillRow {
            width: billList.width - billList.leftMargin - billList.rightMargin
        }

        header: ColumnLayout {
            width: billList.width - billList.leftMargin - billList.rightMargin
            spacing: 12
            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            FinanceSwitch {
                Layout.fillWidth: true
                visible: !root.wide
                current: "/finance/bills"
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Bills"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: Bills.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New bill"
                    Accessible.description: "Keyboard shortcut N"
                    onClicked: BillDialogs.open("bill")
                }
            }
            GridLayout {
                Layout.fillWidth: true
                visible: Bills.hasBills
                columns: root.wide ? 3 : 1
                columnSpacing: 10
                rowSpacing: 10
                // Equal shares: a layout grows items by their preferred widths.
                FormField {
                    id: searchField
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: root.searchText
                    placeholderText: "Search bills"
                    leading: Icon {
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        name: "search"
                        size: 16
                        color: Theme.tertiaryText
                    }
                    onTextChanged: {
                        if (searchField.text === root.searchText)
                            return
                        root.searchText = searchField.text
                        routeTimer.restart()
                    }
                }
                ChoiceField {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Show"
                    showLabel: false
                    options: [
                        { "value": "all", "label": "All" },
                        { "value": "bill", "label": "Bills" },
                        { "value": "subscription", "label": "Subscriptions" }
                    ]
                    value: Bills.kind
                    onChosen: (value) => { Bills.kind = value; root.writeRoute() }
                }
                ChoiceField {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Category"
                    showLabel: false
                    options: Bills.categoryChoices
                    value: Bills.category
                    onChosen: (value) => { Bills.category = value; root.writeRoute() }
                }
            }
            SwitchRow {
                Layout.fillWidth: true
                visible: Bills.inactiveCount > 0
                text: "Show paused and paid one-off bills (" + Bills.inactiveCount + ")"
                checked: Bills.showInactive
                onToggled: Bills.showInactive = checked
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: !Bills.hasBills
                iconName: "receipt"
                title: "No bills yet"
                message: "Add your rent, utilities and subscriptions to see what's due and when."
                actionText: "Add a bill"
                onActionTriggered: BillDialogs.open("bill")
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Bills.hasBills && billList.count === 0
                iconName: "search"
                title: "No matching bills"
                message: "Try another search or filter."
                actionText: "Clear filters"
                onActionTriggered: {
                    Bills.clearFilters()
                    root.searchText = ""
                    root.writeRoute()
                }
            }
            Item { Layout.preferredHeight: 2 }
        }
    }
}
