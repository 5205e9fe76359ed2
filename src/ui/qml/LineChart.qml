import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A line through points (meter readings, fuel use over time) on a value
// axis, each point a focusable button with its tooltip, and the same
// "Show as table" / "Show chart" toggle as the bar chart.
//
// points: [{ "label": "Jan", "value": 12.5, "tip": "January 2027\n12,5 kWh", "strong": false }]
// ticks:  [{ "value": 0, "label": "0" }, ...], ascending; the last is the top
// color, tableCaption, tableColumns, tableRows as for StackedBarChart
ColumnLayout {
    id: root
    property var points: []
    property var ticks: []
    property color color: Theme.accent
    property string tableCaption
    property var tableColumns: []
    property var tableRows: []
    property bool showTable: false
    property real plotHeight: 180
    spacing: 10

    readonly property real scaleTop: root.ticks.length > 0 ? root.ticks[root.ticks.length - 1].value : 1
    readonly property real axisWidth: 56

    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        ActionButton {
            compact: true
            kind: "plain"
            iconName: root.showTable ? "chart-line" : "table"
            text: root.showTable ? "Show chart" : "Show as table"
            onClicked: root.showTable = !root.showTable
        }
    }

    Item {
        id: chart
        Layout.fillWidth: true
        visible: !root.showTable
        implicitHeight: root.plotHeight + 26
        Accessible.ignored: true

        readonly property real plotWidth: Math.max(0, width - root.axisWidth)
        readonly property real slot: chart.plotWidth / Math.max(1, root.points.length)
        function xOf(index) {
            return root.axisWidth + (index + 0.5) * chart.slot
        }
        function yOf(value) {
            return root.plotHeight * (1 - Math.min(1, value / Math.max(root.scaleTop, 1e-9)))
        }

        Repeater {
            model: root.ticks
            delegate: Item {
                required property var modelData
                y: chart.yOf(modelData.value)
                width: chart.width
                Text {
                    textFormat: Text.PlainText
                    anchors.right: gridLine.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.top
                    text: modelData.label
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                Rectangle {
                    id: gridLine
                    x: root.axisWidth
                    width: chart.plotWidth
                    height: 1
                    color: Theme.separator
                    opacity: 0.7
                }
            }
        }

        // The segments between neighbouring points.
        Repeater {
            model: Math.max(0, root.points.length - 1)
            delegate: Rectangle {
                required property int index
                readonly property real x1: chart.xOf(index)
                readonly property real y1: chart.yOf(root.points[index].value)
                readonly property real x2: chart.xOf(index + 1)
                readonly property real y2: chart.yOf(root.points[index + 1].value)
                x: x1
                y: y1 - 1
                width: Math.hypot(x2 - x1, y2 - y1)
                height: 2
                radius: 1
                color: root.color
                transformOrigin: Item.Left
                rotation: Math.atan2(y2 - y1, x2 - x1) * 180 / Math.PI
                antialiasing: true
            }
        }

        Repeater {
            id: dots
            model: root.points
            delegate: T.AbstractButton {
                id: dot
                required property var modelData
                required property int index
                x: chart.xOf(dot.index) - 9
                y: chart.yOf(dot.modelData.value) - 9
                width: 18
                height: 18
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: dot.modelData.tip
                Keys.onLeftPressed: dot.nextItemInFocusChain(false).forceActiveFocus()
                Keys.onRightPressed: dot.nextItemInFocusChain(true).forceActiveFocus()
                background: Rectangle {
                    anchors.centerIn: parent
                    width: dot.hovered || dot.activeFocus ? 12 : 8
                    height: width
                    radius: width / 2
                    color: Theme.surface
                    border.width: 2
                    border.color: root.color
                }
            }
        }
        Repeater {
            model: root.points
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                required property int index
                x: chart.xOf(index) - implicitWidth / 2
                y: root.plotHeight + 8
                text: modelData.label
                color: modelData.strong ? Theme.text : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: modelData.strong ? Font.Bold : Font.Normal
            }
        }

        Rectangle {
            id: tip
            readonly property var shown: {
                for (let i = 0; i < dots.count; ++i) {
                    const item = dots.itemAt(i)
                    if (item && (item.hovered || item.activeFocus))
                        return item
                }
                return null
            }
            visible: shown !== null
            z: 10
            width: tipText.implicitWidth + 20
            height: tipText.implicitHeight + 14
            radius: 8
            color: Theme.raised
            border.width: 1
            border.color: Theme.separator
            x: shown ? Math.max(0, Math.min(chart.width - width, shown.x + shown.width / 2 - width / 2)) : 0
            y: shown ? Math.max(0, shown.y - height - 6) : 0
            Text {
                id: tipText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: tip.shown ? tip.shown.modelData.tip : ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                lineHeight: 1.2
            }
        }
    }

    ChartTable {
        Layout.fillWidth: true
        visible: root.showTable
        caption: root.tableCaption
        columns: root.tableColumns
        rows: root.tableRows
    }
}
