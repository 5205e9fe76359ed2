import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One progress card of the education page: the label, "{hours} of
// {target}", a bar of the ratio with a marker at an even pace, and the line
// under it. `part` comes from Education.yearCard or Education.cycleCard.
Card {
    id: root
    property var part: ({})
    property string heading
    padding: 16

    readonly property color barColor: root.part.tone === "success" ? Theme.success
                                      : root.part.tone === "warning" ? Theme.warning : Theme.accent

    ColumnLayout {
        width: parent.width
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.heading + " · " + (root.part.label || "")
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        Text {
            textFormat: Text.PlainText
            text: root.part.summary || ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 14
            Accessible.role: Accessible.ProgressBar
            Accessible.name: root.heading + ": " + (root.part.summary || "")
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 8
                radius: 4
                color: Theme.fill
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.part.ratio || 0))
                    height: parent.height
                    radius: 4
                    color: root.barColor
                }
            }
            Rectangle {
                objectName: "evenPaceMarker"
                visible: (root.part.marker === undefined ? -1 : root.part.marker) >= 0
                x: Math.round(parent.width * Math.max(0, root.part.marker || 0)) - 1
                width: 2
                height: parent.height
                color: Theme.text
                HoverHandler { id: markerHover }
                ToolTipText {
                    visible: markerHover.hovered
                    text: "Where you'd be at an even pace"
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: root.part.line || ""
            color: root.part.tone === "warning" ? Theme.text : Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }

    component ToolTipText: Rectangle {
        property alias text: tip.text
        y: -height - 4
        x: -width / 2
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 8
        radius: 6
        color: Theme.text
        Text {
            id: tip
            textFormat: Text.PlainText
            anchors.centerIn: parent
            color: Theme.background
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
