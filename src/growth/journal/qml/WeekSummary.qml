import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Week of {start} to {end}", four tiles and one cell per day.
ColumnLayout {
    id: root
    property var summary: ({})
    spacing: 10

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.summary.title || ""
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    GridLayout {
        Layout.fillWidth: true
        columns: root.width >= 460 ? 4 : 2
        columnSpacing: 8
        rowSpacing: 8
        Repeater {
            model: [
                { "label": "Days written", "value": root.summary.daysWritten || "0/7" },
                { "label": "Average mood", "value": root.summary.averageMood || "–" },
                { "label": "Tasks done", "value": String(root.summary.tasksDone || 0) },
                { "label": "Habit check-ins", "value": String(root.summary.habitCheckins || 0) }
            ]
            delegate: Rectangle {
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: tile.implicitHeight + 20
                radius: 10
                color: Theme.fill
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + ": " + modelData.value
                ColumnLayout {
                    id: tile
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.value
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: modelData.label
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 4
        Repeater {
            model: root.summary.days || []
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // seven equal cells
                spacing: 0
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: modelData.initial
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: modelData.symbol
                    color: Theme.secondaryText
                    font.pixelSize: 16
                    Accessible.name: modelData.label.length > 0 ? modelData.label : "No mood"
                }
            }
        }
    }
}
