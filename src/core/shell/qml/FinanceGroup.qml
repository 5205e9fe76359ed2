import QtQuick
import QtQuick.Layouts
import Quillor.Core

// The Finance block of the sidebar: overview, bills and budgets with the
// bill counts of the finance module.
ColumnLayout {
    id: root
    property bool showHeading: true
    spacing: 1

    SidebarHeading {
        Layout.fillWidth: true
        visible: root.showHeading
        text: "Finance"
    }

    Repeater {
        model: Navigation.financeEntries
        delegate: SidebarItem {
            required property var modelData
            Layout.fillWidth: true
            label: modelData.label
            iconName: modelData.icon
            path: modelData.path
            exact: modelData.exact
            count: modelData.countKey.length > 0 ? (Modules.counts[modelData.countKey] || 0) : 0
            countHint: modelData.countHint
            countDanger: modelData.danger
        }
    }
}
