import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The home overview ("/home"): the four tiles and what comes up in 30 days.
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
                current: "/home"
            }
            HomeHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Home"
                subtitle: Home.overviewSubtitle
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Home.isEmpty
                iconName: "house"
                title: "Look after your home"
                message: "Plan maintenance like the boiler service, keep appliances with their manuals and warranties, track meter readings, and get reminded before contracts can be cancelled."
                actionText: "Add a maintenance job"
                onActionTriggered: HomeDialogs.open("job")
            }
            GridLayout {
                Layout.fillWidth: true
                visible: !Home.isEmpty
                columns: root.wide ? 4 : 2
                columnSpacing: 10
                rowSpacing: 10
                Repeater {
                    model: Home.tiles
                    delegate: Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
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
                                font.pixelSize: 20
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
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
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                visible: !Home.isEmpty
                text: "Coming up"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !Home.isEmpty && Home.upcoming.length === 0
                text: "Nothing due in the next 30 days."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: Home.isEmpty ? [] : Home.upcoming
                delegate: Loader {
                    id: upcomingRow
                    required property var modelData
                    Layout.fillWidth: true
                    sourceComponent: upcomingRow.modelData.kind === "job" ? jobItem
                                   : upcomingRow.modelData.kind === "contract" ? contractItem : applianceItem
                    Component { id: jobItem; JobRow { job: upcomingRow.modelData } }
                    Component { id: contractItem; ContractRow { contract: upcomingRow.modelData } }
                    Component { id: applianceItem; ApplianceRow { appliance: upcomingRow.modelData } }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !Home.isEmpty
                text: Home.checkedLine
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }

        }
    }
}
