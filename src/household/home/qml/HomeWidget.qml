import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Today's home card: maintenance due, contract notice dates and warranties
// ending in the next 30 days, by date, the first six as the home rows.
WidgetFrame {
    id: root
    readonly property var rows: Home.upcoming
    iconName: "house"
    tint: "#AC8E68"
    title: "Home"
    subtitle: root.rows.length > 0
        ? root.rows.length + " coming up" + (Home.upcomingOverdue > 0 ? " · " + Home.upcomingOverdue + " overdue" : "") : ""
    seeAllText: "Open Home"
    seeAllLink: "/home"
    status: Home.state === "ready" ? "ready" : (Home.state === "error" ? "error" : "loading")
    errorText: Home.errorText
    empty: root.rows.length === 0
    emptyIcon: "house"
    emptyText: "Nothing due at home in the next 30 days."

    Repeater {
        model: root.rows.slice(0, 6)
        delegate: Loader {
            id: homeRow
            required property var modelData
            Layout.fillWidth: true
            sourceComponent: homeRow.modelData.kind === "job" ? jobItem
                           : homeRow.modelData.kind === "contract" ? contractItem : applianceItem
            Component { id: jobItem; JobRow { job: homeRow.modelData } }
            Component { id: contractItem; ContractRow { contract: homeRow.modelData } }
            Component { id: applianceItem; ApplianceRow { appliance: homeRow.modelData } }
        }
    }
}
