import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The job search in numbers: sent, replied, days to a reply and a bar per
// month for the last twelve months.
GridLayout {
    id: root
    property bool wide: true
    readonly property var stats: Career.stats
    columns: root.wide ? 4 : 2
    columnSpacing: 12
    rowSpacing: 12

    component Figure: Card {
        id: figure
        property string label
        property string value
        property string detail
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        padding: 14
        Accessible.name: figure.label + ": " + figure.value + ", " + figure.detail
        ColumnLayout {
            width: parent.width
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: figure.label
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                text: figure.value
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: figure.detail
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }

    Figure {
        objectName: "statApplied"
        label: "Applied"
        value: String(root.stats.applied || 0)
        detail: "applications sent"
    }
    Figure {
        objectName: "statRate"
        label: "Response rate"
        value: root.stats.rateText || "–"
        detail: root.stats.rateDetail || ""
    }
    Figure {
        objectName: "statDays"
        label: "Avg. days to reply"
        value: root.stats.averageText || "–"
        detail: "from applying to first reply"
    }
    Card {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        padding: 14
        ColumnLayout {
            width: parent.width
            spacing: 4
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Applications per month"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 74
                spacing: 3
                Repeater {
                    model: root.stats.months || []
                    delegate: Item {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.name + ": " + modelData.count
                        Text {
                            id: count
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: bar.top
                            anchors.bottomMargin: 1
                            visible: modelData.count > 0
                            text: modelData.count
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 9
                        }
                        Rectangle {
                            id: bar
                            anchors.bottom: initial.top
                            anchors.bottomMargin: 2
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.max(4, parent.width - 4)
                            height: Math.max(modelData.count > 0 ? 2 : 0, (parent.height - 14) * modelData.share)
                            radius: 2
                            color: Theme.accent
                        }
                        Text {
                            id: initial
                            textFormat: Text.PlainText
                            anchors.bottom: parent.bottom
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.initial
                            color: Theme.tertiaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                        }
                    }
                }
            }
        }
    }
}
