import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Today's deadlines: the ones overdue, due today or inside a reminder
// window, by date, as compact rows; otherwise the next open one.
WidgetFrame {
    id: root
    readonly property var rows: Deadlines.attention
    readonly property int overdue: {
        let count = 0
        for (const row of root.rows)
            count += row.statusKind === "overdue" ? 1 : 0
        return count
    }
    readonly property var next: Deadlines.later.length > 0 ? Deadlines.later[0] : null
    iconName: "calendar-clock"
    tint: "#FF375F"
    title: "Deadlines"
    subtitle: root.rows.length > 0
        ? root.rows.length + " coming up" + (root.overdue > 0 ? " · " + root.overdue + " overdue" : "") : ""
    seeAllLabel: "See all deadlines"
    seeAllLink: "/deadlines"
    status: Deadlines.state === "ready" ? "ready" : (Deadlines.state === "error" ? "error" : "loading")
    errorText: Deadlines.errorText
    empty: root.rows.length === 0
    emptyIcon: "calendar-clock"
    emptyText: root.next ? "Nothing to remind you of. Next: " + root.next.title + ", " + root.next.dateText + "."
                         : "No deadlines yet."

    Repeater {
        model: root.rows
        delegate: DeadlineRow {
            required property var modelData
            Layout.fillWidth: true
            compact: true
            row: modelData
        }
    }
}
