import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Travel ("/travel"): upcoming and past trips, and the packing templates.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property string view: "upcoming"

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
        visible: Travel.state === "error"
        iconName: "triangle-alert"
        title: "Couldn't load your trips"
        message: Travel.errorText
        actionText: "Reload"
        onActionTriggered: Travel.reload()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Travel.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Travel"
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
                        visible: text.length > 0
                        text: Travel.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                ActionButton {
                    kind: "primary"
                    text: "New trip"
                    iconName: "plus"
                    compact: !root.wide
                    onClicked: TravelDialogs.open("trip")
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 30
                visible: !Travel.hasTrips
                iconName: "plane"
                title: "Plan your next trip"
                message: "Keep flights, stays and activities with their tickets on a day-by-day plan, track the budget, and pack from a template. You're warned if your passport expires too soon."
                actionText: "Plan a trip"
                onActionTriggered: TravelDialogs.open("trip")
            }
            SegmentedControl {
                visible: Travel.hasTrips
                accessibleName: "Show trips"
                options: [{ value: "upcoming", label: "Upcoming (" + Travel.upcoming.length + ")" },
                          { value: "past", label: "Past (" + Travel.past.length + ")" }]
                value: root.view
                onPicked: value => root.view = value
            }
            Text {
                textFormat: Text.PlainText
                visible: Travel.hasTrips && (root.view === "past" ? Travel.past : Travel.upcoming).length === 0
                text: root.view === "past" ? "No past trips yet." : "No upcoming trips."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            GridLayout {
                Layout.fillWidth: true
                visible: Travel.hasTrips
                columns: root.wide ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: root.view === "past" ? Travel.past : Travel.upcoming
                    delegate: TripCard {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        trip: modelData
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Packing templates"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ActionButton {
                    text: "New"
                    iconName: "plus"
                    compact: true
                    Accessible.name: "New packing template"
                    onClicked: TravelDialogs.open("template")
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: Travel.templates.length === 0
                text: "Make templates like “City weekend” or “Beach” and copy them into any trip."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: Travel.templates
                delegate: Rectangle {
                    id: templateRow
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: 48
                    radius: 10
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.separator
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 6
                        spacing: 4
                        Icon { name: "luggage"; color: Theme.secondaryText }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: templateRow.modelData.label
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        IconAction {
                            iconName: "pencil"
                            name: "Edit " + templateRow.modelData.name
                            onClicked: TravelDialogs.open("template", { id: templateRow.modelData.id })
                        }
                        IconAction {
                            iconName: "trash-2"
                            name: "Delete " + templateRow.modelData.name
                            onClicked: TravelDialogs.open("deleteTemplate", { id: templateRow.modelData.id })
                        }
                    }
                }
            }
        }
    }
}
