import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One meter: its kind's dot, name and last reading, "Reading" and the menu,
// last month's use against a year before, the twelve months as grouped bars
// or a table, and all its readings (collapsed).
Rectangle {
    id: root
    required property var meter
    // Kept by the page, so that they survive the cards being rebuilt after
    // every change.
    property bool showReadings: false
    property bool showTable: false
    property bool wide: true
    signal readingsToggled(bool shown)
    signal tableToggled(bool shown)
    implicitHeight: content.implicitHeight + 32
    radius: 16
    color: Theme.surface
    border.width: 1
    border.color: Theme.separator

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 6
                implicitWidth: 12
                implicitHeight: 12
                radius: 6
                color: root.meter.colour
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.meter.name
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: root.wide
                    text: root.meter.subtitle
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
            ActionButton {
                Layout.alignment: Qt.AlignTop
                text: "Reading"
                compact: true
                iconName: "plus"
                Accessible.name: "Reading for " + root.meter.name
                onClicked: MeterDialogs.open("reading", { meterId: root.meter.id })
            }
            IconAction {
                Layout.alignment: Qt.AlignTop
                iconName: "ellipsis"
                name: "Actions for " + root.meter.name
                onClicked: menu.popup()
                ActionMenu {
                    id: menu
                    ActionMenuItem {
                        text: "Edit meter"
                        iconName: "pencil"
                        onTriggered: MeterDialogs.open("meter", { id: root.meter.id })
                    }
                    ActionMenuItem {
                        text: "Delete meter"
                        iconName: "trash-2"
                        destructive: true
                        onTriggered: MeterDialogs.open("deleteMeter", { id: root.meter.id })
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: -6
            visible: !root.wide
            text: root.meter.subtitle
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        // Last month's use and the change on a year before.
        Flow {
            Layout.fillWidth: true
            visible: root.meter.lastMonth.length > 0
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: root.meter.lastMonth
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Text {
                textFormat: Text.PlainText
                visible: root.meter.percent.length > 0
                text: root.meter.percent
                color: root.meter.percentGood ? Theme.success : Theme.danger
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
        }

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: !root.meter.enoughReadings
            text: "Add at least two readings, a few weeks apart, to see your monthly use."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        GroupedBarChart {
            id: usage
            Layout.fillWidth: true
            visible: root.meter.enoughReadings
            plotHeight: 160
            axisWidth: root.wide ? 64 : 40
            bars: root.meter.bars
            ticks: root.meter.ticks
            chartAvailable: root.meter.hasValues
            showTable: root.showTable
            onShowTableChanged: if (showTable !== root.showTable) root.tableToggled(showTable)
            series: [{ "name": "Same month last year", "color": Theme.tertiaryText },
                     { "name": "This year", "color": root.meter.colour }]
            legend: [usage.series[1], usage.series[0]]
            tableCaption: "Monthly use of " + root.meter.name
            tableColumns: ["Month", "Use", "Last year"]
            tableRows: root.meter.table
        }

        // All readings, collapsed.
        ActionButton {
            kind: "plain"
            compact: true
            visible: root.meter.readings.length > 0
            iconName: root.showReadings ? "chevron-down" : "chevron-right"
            text: "All readings (" + root.meter.readings.length + ")"
            Accessible.name: text
            onClicked: root.readingsToggled(!root.showReadings)
        }
        Repeater {
            model: root.showReadings ? root.meter.readings : []
            delegate: RowLayout {
                id: readingRow
                required property var modelData
                Layout.fillWidth: true
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 110
                    text: readingRow.modelData.date
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: readingRow.modelData.text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
                IconAction {
                    iconName: "pencil"
                    name: "Edit reading of " + readingRow.modelData.date
                    onClicked: MeterDialogs.open("reading", { id: readingRow.modelData.id })
                }
                IconAction {
                    iconName: "trash-2"
                    name: "Delete reading of " + readingRow.modelData.date
                    onClicked: Meters.deleteReading(readingRow.modelData.id)
                }
            }
        }
    }
}
