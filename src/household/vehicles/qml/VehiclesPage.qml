import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Vehicles ("/vehicles"): the vehicles in use with what is coming up, or
// the archived ones.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property string view: "inUse"
    readonly property bool showArchived: root.view === "archived"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    VehiclesState {}

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Vehicles.state === "ready"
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
                        text: "Vehicles"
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
                        text: Vehicles.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
                ActionButton {
                    visible: Vehicles.inUse.length > 0
                    text: "Log"
                    iconName: "fuel"
                    compact: !root.wide
                    Accessible.name: "Log fuel or charging"
                    onClicked: VehicleDialogs.open("log")
                }
                ActionButton {
                    kind: "primary"
                    text: "New vehicle"
                    iconName: "plus"
                    compact: !root.wide
                    onClicked: VehicleDialogs.open("vehicle")
                }
            }
            SegmentedControl {
                visible: Vehicles.archived.length > 0 || root.showArchived
                accessibleName: "Show vehicles"
                options: [{ value: "inUse", label: "In use (" + Vehicles.inUse.length + ")" },
                          { value: "archived", label: "Archived (" + Vehicles.archived.length + ")" }]
                value: root.showArchived ? "archived" : "inUse"
                onPicked: value => root.view = value
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: !root.showArchived && Vehicles.inUse.length === 0
                iconName: "car"
                title: "Add your car, motorbike or scooter"
                message: "Log every charge or fill-up to see your consumption and cost per 100 km, and get reminded about APK, service, tyres and insurance."
                actionText: "Add a vehicle"
                onActionTriggered: VehicleDialogs.open("vehicle")
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: root.showArchived && Vehicles.archived.length === 0
                iconName: "archive"
                title: "No archived vehicles"
                message: "Vehicles you sold or no longer use can be archived. Their history is kept here."
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 4
                visible: !root.showArchived && Vehicles.upcoming.length > 0
                text: "Coming up"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: root.showArchived ? [] : Vehicles.upcoming
                delegate: ReminderRow {
                    required property var modelData
                    Layout.fillWidth: true
                    reminder: modelData
                }
            }
            GridLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                columns: root.wide ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: root.showArchived ? Vehicles.archived : Vehicles.inUse
                    delegate: VehicleCard {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        vehicle: modelData
                    }
                }
            }
        }
    }
}
