import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// Grouped bars: for each slot (a month) one bar per series side by side,
// with a legend, a value axis, hover and keyboard focus per slot with its
// tooltip, and the "Show as table" / "Show chart" toggle: the table is what
// a screen reader reads. See src/ui/README.md for an example.
//
// bars:    [{ "label": "Dec", "strong": true, "values": [lastYear, thisYear], "tip": "December 2026\n…" }]
//          a value below 0 is "no value" and draws no bar
// series:  [{ "name": "Same month last year", "color": "#8E8E93" }, ...], left to right
// ticks:   [{ "value": 0, "label": "0" }, ...], ascending; the last is the top
// legend:  the legend's entries ({name, color}); the series by default
// chartAvailable: false shows only the table (nothing to draw), without the toggle
// tableCaption, tableColumns (texts), tableRows ([{ "cells": [...], "strong": bool }])
ColumnLayout {
    id: root
    property var bars: []
    property var series: []
    // The legend's entries when they read better in another order.
    property var legend: root.series
    property var ticks: []
    property bool chartAvailable: true
    property string tableCaption
    property var tableColumns: []
    property var tableRows: []
    property bool showTable: false
    property real plotHeight: 200
    spacing: 10

    readonly property real scaleTop: root.ticks.length > 0 ? root.ticks[root.ticks.length - 1].value : 1
    // Room for the value labels left of the plot.
    property real axisWidth: 64

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        // The legend wraps on narrow screens.
        Flow {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 14
            Repeater {
                model: root.legend
                delegate: Row {
                    required property var modelData
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 3
                        color: modelData.color
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.name
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
        ActionButton {
            visible: root.chartAvailable
            Layout.alignment: Qt.AlignTop
            compact: true
            kind: "plain"
            iconName: root.showTable ? "chart-column" : "table"
            text: root.showTable ? "Show chart" : "Show as table"
            onClicked: root.showTable = !root.showTable
        }
    }

    // The chart.
    Item {
        id: chart
        Layout.fillWidth: true
        visible: root.chartAvailable && !root.showTable
        implicitHeight: root.plotHeight + 26
        Accessible.ignored: true

        readonly property real plotWidth: Math.max(0, width - root.axisWidth)
        function yOf(value) {
            return root.plotHeight * (1 - Math.min(1, value / Math.max(root.scaleTop, 1)))
        }

        // Grid lines and axis labels.
        Repeater {
            model: root.ticks
            delegate: Item {
                required property var modelData
                x: 0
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

        Repeater {
            id: columns
            model: root.bars
            delegate: T.AbstractButton {
                id: bar
                required property var modelData
                required property int index
                readonly property real slot: chart.plotWidth / Math.max(1, root.bars.length)
                x: root.axisWidth + bar.index * bar.slot
                y: 0
                width: bar.slot
                height: chart.height
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: bar.modelData.tip
                Keys.onLeftPressed: bar.nextItemInFocusChain(false).forceActiveFocus()
                Keys.onRightPressed: bar.nextItemInFocusChain(true).forceActiveFocus()

                Rectangle {
                    anchors.fill: parent
                    anchors.bottomMargin: 26
                    radius: 6
                    color: Theme.fill
                    opacity: bar.hovered || bar.activeFocus ? 0.7 : 0
                }
                // The group, left to right.
                Repeater {
                    model: bar.modelData.values
                    delegate: Rectangle {
                        required property real modelData
                        required property int index
                        readonly property real groupWidth: bar.width * 0.7
                        readonly property real barWidth: (groupWidth - 2 * (root.series.length - 1)) / Math.max(1, root.series.length)
                        visible: modelData >= 0
                        x: bar.width * 0.15 + index * (barWidth + 2)
                        width: Math.max(1, barWidth)
                        y: chart.yOf(Math.max(0, modelData))
                        height: Math.max(modelData > 0 ? 1 : 0, root.plotHeight - chart.yOf(Math.max(0, modelData)))
                        radius: Math.min(3, width / 4)
                        color: root.series[index] ? root.series[index].color : Theme.accent
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: root.plotHeight + 8
                    text: bar.modelData.label
                    color: bar.modelData.strong ? Theme.text : Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: bar.slot < 30 ? 10 : 11
                    font.weight: bar.modelData.strong ? Font.Bold : Font.Normal
                }
            }
        }

        // The tooltip of the bar under the pointer or with the focus.
        Rectangle {
            id: tip
            readonly property var shown: {
                for (let i = 0; i < columns.count; ++i) {
                    const item = columns.itemAt(i)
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
            y: 4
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
        visible: root.showTable || !root.chartAvailable
        caption: root.tableCaption
        columns: root.tableColumns
        rows: root.tableRows
    }
}
