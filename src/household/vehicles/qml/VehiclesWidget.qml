import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Today's vehicles card: reminders of the vehicles in use that are overdue,
// due today or due within 30 days, as reminder rows with the vehicle's
// name, and the log dialog.
WidgetFrame {
    id: root
    readonly property var rows: Vehicles.upcoming
    readonly property int overdue: {
        let count = 0
        for (const row of root.rows)
            count += row.state === "overdue" ? 1 : 0
        return count
    }
    iconName: "car"
    tint: "#FF453A"
    title: "Vehicles"
    subtitle: root.rows.length > 0
        ? root.rows.length + " coming up" + (root.overdue > 0 ? " · " + root.overdue + " overdue" : "") : ""
    seeAllLabel: "See all vehicles"
    seeAllLink: "/vehicles"
    status: Vehicles.state === "ready" ? "ready" : (Vehicles.state === "error" ? "error" : "loading")
    errorText: Vehicles.errorText
    empty: root.rows.length === 0
    emptyIcon: "car"
    emptyText: "Nothing due for your vehicles in the next 30 days."
    emptyAction: "Log fuel or charging"
    onEmptyActionTriggered: VehicleDialogs.open("log")

    Repeater {
        model: root.rows
        delegate: ReminderRow {
            required property var modelData
            Layout.fillWidth: true
            reminder: modelData
        }
    }
    ActionButton {
        compact: true
        iconName: "fuel"
        text: "Log fuel or charging"
        onClicked: VehicleDialogs.open("log")
    }
}
