import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One vehicle ("/vehicles/:vehicleId"): header, tiles, cost per month,
// reminders, linked bills and the fuel and charging log.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property string vehicleId: root.params.vehicleId || ""
    readonly property var v: { Vehicles.revision; return Vehicles.vehicle(root.vehicleId, root.showAll) }
    property bool showAll: false

    component SectionTitle: RowLayout {
        id: section
        property string title
        property string count
        property string actionText
        signal actionTriggered()
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: section.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            visible: section.count.length > 0
            text: section.count
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Item { Layout.fillWidth: true }
        ActionButton {
            visible: section.actionText.length > 0
            text: section.actionText
            iconName: "plus"
            compact: true
            onClicked: section.actionTriggered()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    VehiclesState { loadingText: "Loading vehicle" }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Vehicles.state === "ready" && !root.v.found
        iconName: "car"
        title: "Vehicle not found"
        message: "It may have been deleted."
        actionText: "All vehicles"
        onActionTriggered: Router.navigate("/vehicles")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Vehicles.state === "ready" && root.v.found === true
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 900) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 900)
            spacing: 12

            Item { Layout.preferredHeight: root.wide ? 16 : 6 }
            ActionButton {
                kind: "plain"
                text: "Vehicles"
                iconName: "chevron-left"
                compact: true
                onClicked: Router.navigate("/vehicles")
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                VehicleBadge {
                    Layout.alignment: Qt.AlignTop
                    tint: root.v.tint || "#5E5CE6"
                    electric: root.v.electric === true
                    size: 48
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.v.name || ""
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: root.wide ? 28 : 24
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        NumberPlate { plate: root.v.plate || "" }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.v.line || ""
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: root.v.notes || ""
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    kind: "primary"
                    text: root.v.logButton || "Log"
                    iconName: root.v.electric ? "plug" : "fuel"
                    compact: true
                    onClicked: VehicleDialogs.open("log", { vehicleId: root.vehicleId })
                }
                ActionButton {
                    text: "Add reminder"
                    iconName: "bell"
                    compact: true
                    onClicked: VehicleDialogs.open("reminder", { vehicleId: root.vehicleId })
                }
                IconAction {
                    iconName: "ellipsis"
                    name: "Actions for " + (root.v.name || "")
                    onClicked: menu.popup()
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            text: "Edit vehicle"
                            iconName: "pencil"
                            onTriggered: VehicleDialogs.open("vehicle", { id: root.vehicleId })
                        }
                        ActionMenuItem {
                            text: root.v.archived ? "Back in use" : "Archive (sold or not used)"
                            iconName: root.v.archived ? "archive-restore" : "archive"
                            onTriggered: Vehicles.setArchived(root.vehicleId, !root.v.archived)
                        }
                        ActionMenuItem {
                            text: "Delete vehicle"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: VehicleDialogs.open("deleteVehicle", { id: root.vehicleId })
                        }
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.wide ? 4 : 2
                columnSpacing: 10
                rowSpacing: 10
                Repeater {
                    model: root.v.tiles || []
                    delegate: Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        implicitHeight: tile.implicitHeight + 24
                        radius: 12
                        color: Theme.surface
                        border.width: 1
                        border.color: Theme.separator
                        ColumnLayout {
                            id: tile
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.label
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.value
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: root.wide ? 20 : 17
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.hint
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                            }
                            Item { Layout.fillHeight: true }
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Averages count what went in at each stop against the km driven since the stop before, so the first entry only sets the start. Partial fills even out over time."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }

            SectionTitle { title: "Cost per month" }
            StackedBarChart {
                Layout.fillWidth: true
                visible: root.v.hasEntries === true
                bars: root.v.bars || []
                series: root.v.series || []
                ticks: root.v.ticks || []
                tableCaption: "Cost per month"
                tableColumns: root.v.tableColumns || []
                tableRows: root.v.tableRows || []
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.v.hasEntries === false
                text: root.v.chartEmptyText || ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            SectionTitle {
                title: "Reminders"
                actionText: "Add"
                onActionTriggered: VehicleDialogs.open("reminder", { vehicleId: root.vehicleId })
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (root.v.reminders || []).length === 0
                text: "No reminders yet. Add APK, service, tyre change or insurance renewal so you never miss one."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.v.reminders || []
                delegate: ReminderRow {
                    required property var modelData
                    Layout.fillWidth: true
                    reminder: modelData
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Bills"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    text: "Road tax"
                    iconName: "plus"
                    compact: true
                    onClicked: Vehicles.addBill(root.vehicleId, "roadTax")
                }
                ActionButton {
                    text: "Insurance"
                    iconName: "plus"
                    compact: true
                    onClicked: Vehicles.addBill(root.vehicleId, "insurance")
                }
                ActionButton {
                    text: "Link a bill"
                    iconName: "link"
                    compact: true
                    enabled: root.v.anyBills === true
                    onClicked: VehicleDialogs.open("bills", { id: root.vehicleId })
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (root.v.bills || []).length === 0
                text: "Road tax (motorrijtuigenbelasting), insurance or lease payments for this vehicle. They are regular bills, so they also show in Finance and on Today."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.v.bills || []
                delegate: Rectangle {
                    id: billRow
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: billContent.implicitHeight + 20
                    radius: 12
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.separator
                    RowLayout {
                        id: billContent
                        anchors.fill: parent
                        anchors.margins: 10
                        anchors.leftMargin: 14
                        spacing: 10
                        Icon { name: "receipt"; color: Theme.secondaryText }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: billRow.modelData.name
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: billRow.modelData.line
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: billRow.modelData.amount
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Medium
                        }
                        IconAction {
                            iconName: "unlink"
                            name: "Unlink " + billRow.modelData.name
                            onClicked: Vehicles.unlinkBill(root.vehicleId, billRow.modelData.id)
                        }
                    }
                }
            }

            SectionTitle {
                title: root.v.logTitle || ""
                count: String(root.v.logCount || 0)
                actionText: "Add"
                onActionTriggered: VehicleDialogs.open("log", { vehicleId: root.vehicleId })
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (root.v.logRows || []).length === 0
                text: root.v.logEmptyText || ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.v.logRows || []
                delegate: Rectangle {
                    id: logRow
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: logContent.implicitHeight + 18
                    radius: 10
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.separator
                    RowLayout {
                        id: logContent
                        anchors.fill: parent
                        anchors.margins: 9
                        anchors.leftMargin: 12
                        spacing: 10
                        Rectangle {
                            width: 30
                            height: 30
                            radius: 15
                            color: Qt.rgba(0, 0, 0, 0)
                            border.width: 0
                            Rectangle {
                                anchors.fill: parent
                                radius: 15
                                color: logRow.modelData.tint
                                opacity: 0.18
                            }
                            Icon {
                                anchors.centerIn: parent
                                name: logRow.modelData.kind === "charge" ? "zap" : "fuel"
                                size: 15
                                color: logRow.modelData.tint
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: logRow.modelData.amountText + " · " + logRow.modelData.dayText
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: [logRow.modelData.odometerText, logRow.modelData.sinceText, logRow.modelData.consumptionText,
                                       logRow.modelData.locationText, logRow.modelData.notes].filter(t => t.length > 0).join(" · ")
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: logRow.modelData.costText
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                        IconAction {
                            iconName: "ellipsis"
                            name: "Actions for the entry of " + logRow.modelData.dayText
                            onClicked: logMenu.popup()
                            ActionMenu {
                                id: logMenu
                                ActionMenuItem {
                                    text: "Edit entry"
                                    iconName: "pencil"
                                    onTriggered: VehicleDialogs.open("log", { id: logRow.modelData.id })
                                }
                                ActionMenuItem {
                                    text: "Delete entry"
                                    iconName: "trash-2"
                                    destructive: true
                                    onTriggered: VehicleDialogs.open("deleteLog", { id: logRow.modelData.id })
                                }
                            }
                        }
                    }
                }
            }
            ActionButton {
                visible: (root.v.logCount || 0) > 15
                kind: "plain"
                text: root.showAll ? "Show fewer" : "Show all " + root.v.logCount + " entries"
                onClicked: root.showAll = !root.showAll
            }
        }
    }
}
