import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A trip on the trips page; opens the trip. Cancelled trips are dimmed.
Rectangle {
    id: root
    required property var trip
    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: hover.hovered ? Theme.fill : Theme.surface
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.accent : Theme.separator
    opacity: root.trip.cancelled ? 0.6 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: root.trip.name
    Keys.onReturnPressed: Router.navigate("/travel/" + root.trip.id)
    Keys.onSpacePressed: Router.navigate("/travel/" + root.trip.id)
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: Router.navigate("/travel/" + root.trip.id) }

    function toneColour(tone) {
        return tone === "success" ? Theme.success : tone === "accent" ? Theme.accent : Theme.secondaryText
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 4
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.trip.name
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.trip.line
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Text {
                textFormat: Text.PlainText
                text: root.trip.statusText
                color: root.toneColour(root.trip.tone)
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            Repeater {
                model: [root.trip.statusLabel, root.trip.bookingsText, root.trip.packedText].filter(t => t.length > 0)
                delegate: Text {
                    required property string modelData
                    textFormat: Text.PlainText
                    text: modelData
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: root.trip.checkId
                text: "Check your ID"
                color: Theme.warning
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
    }
}
