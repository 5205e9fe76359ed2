import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One trip ("/travel/:tripId"): ID warnings, budget, itinerary, packing
// list and checklist.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property string tripId: root.params.tripId || ""
    readonly property var t: { Travel.revision; return Travel.trip(root.tripId) }
    property string templateId

    component Heading: Text {
        textFormat: Text.PlainText
        Layout.topMargin: 10
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Travel.state === "loading"
        text: "Loading trips"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Travel.state === "ready" && !root.t.found
        iconName: "plane"
        title: "Trip not found"
        message: "It may have been deleted."
        actionText: "All trips"
        onActionTriggered: Router.navigate("/travel")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Travel.state === "ready" && root.t.found === true
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 900) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 900)
            spacing: 10

            Item { Layout.preferredHeight: root.wide ? 16 : 6 }
            ActionButton {
                kind: "plain"
                text: "Travel"
                iconName: "chevron-left"
                compact: true
                onClicked: Router.navigate("/travel")
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.t.name || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.wide ? 28 : 24
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                IconAction {
                    iconName: "ellipsis"
                    name: "Actions for " + (root.t.name || "")
                    onClicked: tripMenu.popup()
                    ActionMenu {
                        id: tripMenu
                        ActionMenuItem {
                            text: "Edit trip"
                            iconName: "pencil"
                            onTriggered: TravelDialogs.open("trip", { id: root.tripId })
                        }
                        ActionMenuItem {
                            text: "Delete trip"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: TravelDialogs.open("deleteTrip", { id: root.tripId })
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.t.line || ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.t.notes || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            // ID warnings from the vault.
            IdWarnings {
                Layout.fillWidth: true
                warnings: root.t.warnings || []
                anyExpired: root.t.anyExpired === true
            }

            Heading { text: "Budget" }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    text: root.t.budget ? root.t.budget.total : ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                Text {
                    textFormat: Text.PlainText
                    text: root.t.budget ? root.t.budget.of : ""
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Item { Layout.fillWidth: true }
                Text {
                    textFormat: Text.PlainText
                    visible: !!(root.t.budget && root.t.budget.hasBudget)
                    text: root.t.budget && root.t.budget.rest ? root.t.budget.rest : ""
                    color: root.t.budget && root.t.budget.over ? Theme.danger : Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
            }
            Rectangle {
                Layout.fillWidth: true
                visible: !!(root.t.budget && root.t.budget.hasBudget)
                implicitHeight: 8
                radius: 4
                color: Theme.fill
                Rectangle {
                    width: parent.width * ((root.t.budget && root.t.budget.percent) || 0) / 100
                    height: parent.height
                    radius: 4
                    color: root.t.budget && root.t.budget.over ? Theme.danger : Theme.accent
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.t.budget ? root.t.budget.line : ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }

            RowLayout {
                Layout.fillWidth: true
                Heading { text: "Itinerary"; Layout.fillWidth: true }
                ActionButton {
                    Layout.topMargin: 10
                    text: "Booking"
                    iconName: "plus"
                    compact: true
                    Accessible.name: "Add booking"
                    onClicked: TravelDialogs.open("booking", { tripId: root.tripId })
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.t.hasBookings === false
                text: "Add flights, stays, trains, car rental and activities with their confirmation numbers and tickets."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: root.t.hasBookings ? (root.t.days || []) : []
                delegate: ColumnLayout {
                    id: dayColumn
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        Layout.topMargin: 6
                        text: dayColumn.modelData.heading
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: dayColumn.modelData.parts.length === 0
                        text: dayColumn.modelData.emptyText
                        color: Theme.tertiaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Repeater {
                        model: dayColumn.modelData.parts
                        delegate: Rectangle {
                            id: part
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: partRow.implicitHeight + 16
                            radius: 10
                            color: Theme.surface
                            border.width: 1
                            border.color: Theme.separator
                            opacity: part.modelData.dim ? 0.6 : 1
                            TapHandler { onTapped: TravelDialogs.open("booking", { id: part.modelData.id }) }
                            RowLayout {
                                id: partRow
                                anchors.fill: parent
                                anchors.margins: 8
                                anchors.leftMargin: 12
                                spacing: 10
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.preferredWidth: 44
                                    text: part.modelData.time
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                                Icon { name: part.modelData.icon; color: Theme.accent }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: part.modelData.title
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 14
                                        wrapMode: Text.Wrap
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        visible: text.length > 0
                                        text: part.modelData.line
                                        color: Theme.secondaryText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                        wrapMode: Text.Wrap
                                    }
                                }
                                IconAction {
                                    visible: part.modelData.menu
                                    iconName: "ellipsis"
                                    name: "Actions for " + part.modelData.title
                                    onClicked: bookingMenu.popup()
                                    ActionMenu {
                                        id: bookingMenu
                                        ActionMenuItem {
                                            text: "Edit and tickets"
                                            iconName: "pencil"
                                            onTriggered: TravelDialogs.open("booking", { id: part.modelData.id })
                                        }
                                        ActionMenuItem {
                                            text: "Delete booking"
                                            iconName: "trash-2"
                                            destructive: true
                                            onTriggered: TravelDialogs.open("deleteBooking", { id: part.modelData.id })
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Heading { text: "Packing list" }
            RowLayout {
                Layout.fillWidth: true
                visible: Travel.templates.length > 0
                spacing: 8
                ChoiceField {
                    Layout.fillWidth: true
                    label: "From template"
                    options: Travel.templates.map(t => ({ value: t.id, label: t.name }))
                    value: root.templateId.length > 0 ? root.templateId : (Travel.templates.length > 0 ? Travel.templates[0].id : "")
                    onChosen: value => root.templateId = value
                }
                ActionButton {
                    Layout.alignment: Qt.AlignBottom
                    text: "Copy"
                    compact: true
                    Accessible.name: "Copy template"
                    onClicked: Travel.copyTemplate(root.tripId, root.templateId.length > 0 ? root.templateId : Travel.templates[0].id)
                }
            }
            TripList {
                Layout.fillWidth: true
                tripId: root.tripId
                which: "packing"
                list: root.t.packing || ({ groups: [], count: 0, ticked: 0, sections: [], doneText: "" })
            }

            Heading { text: "Before you go" }
            TripList {
                Layout.fillWidth: true
                tripId: root.tripId
                which: "checklist"
                list: root.t.checklist || ({ groups: [], count: 0, ticked: 0, sections: [], doneText: "" })
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (root.t.warnings || []).length > 0
                text: "Your ID needs attention, see the warning at the top."
                color: Theme.warning
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
