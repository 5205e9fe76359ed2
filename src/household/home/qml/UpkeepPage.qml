import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Upkeep ("/home/maintenance"): planned and done jobs and the cost log.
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
                current: "/home/maintenance"
            }
            HomeHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Upkeep"
                subtitle: Home.upkeepSubtitle
                actionText: "New job"
                onActionTriggered: HomeDialogs.open("job")
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Home.jobCount === 0
                iconName: "wrench"
                title: "No maintenance jobs yet"
                message: "Add jobs like the yearly boiler service or new ventilation filters every 3 months. Mark them done to log the cost and plan the next one."
                actionText: "Add a job"
                onActionTriggered: HomeDialogs.open("job")
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                visible: Home.jobCount > 0
                text: "Planned"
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
                visible: Home.jobCount > 0 && Home.plannedJobs.length === 0
                text: "Nothing planned."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: Home.plannedJobs
                delegate: JobRow {
                    required property var modelData
                    Layout.fillWidth: true
                    job: modelData
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                visible: Home.doneJobs.length > 0
                text: "Done (one-off jobs)"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: Home.doneJobs
                delegate: JobRow {
                    required property var modelData
                    Layout.fillWidth: true
                    job: modelData
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                visible: Home.costLog.length > 0
                text: "Cost log"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: Home.costLog
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.date
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.cost
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }

        }
    }
}
