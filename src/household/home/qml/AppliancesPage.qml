import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The appliances ("/home/appliances").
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
    HomeState {}

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Home.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            HomeSections {
                Layout.fillWidth: !root.wide
                Layout.preferredWidth: root.wide ? 520 : -1
                current: "/home/appliances"
            }
            HomeHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Appliances"
                subtitle: Home.appliancesSubtitle
                actionText: "New appliance"
                onActionTriggered: HomeDialogs.open("appliance")
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Home.applianceRows.length === 0
                iconName: "plug"
                title: "No appliances yet"
                message: "Keep brand, model, price and warranty end for each appliance, with its manual and receipt attached."
                actionText: "Add an appliance"
                onActionTriggered: HomeDialogs.open("appliance")
            }
            Repeater {
                model: Home.applianceRows
                delegate: ApplianceRow {
                    required property var modelData
                    Layout.fillWidth: true
                    appliance: modelData
                }
            }

        }
    }
}
