import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A vehicle on the vehicles page; opens its page.
Rectangle {
    id: root
    required property var vehicle
    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: hover.hovered ? Theme.fill : Theme.surface
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.accent : Theme.separator
    activeFocusOnTab: true
    Accessible.role: Accessible.Link
    Accessible.name: root.vehicle.name
    Keys.onReturnPressed: Router.navigate("/vehicles/" + root.vehicle.id)
    Keys.onSpacePressed: Router.navigate("/vehicles/" + root.vehicle.id)
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: Router.navigate("/vehicles/" + root.vehicle.id) }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        VehicleBadge {
            Layout.alignment: Qt.AlignTop
            tint: root.vehicle.tint
            electric: root.vehicle.electric
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.vehicle.name
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                NumberPlate { plate: root.vehicle.plate }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.vehicle.makeModel
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.vehicle.details
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: [root.vehicle.odometer].concat(root.vehicle.averages).concat(
                               root.vehicle.costPer100.length > 0 ? [root.vehicle.costPer100] : [])
                    delegate: Text {
                        required property string modelData
                        textFormat: Text.PlainText
                        text: modelData
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
}
