import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One section of a goal's page: a heading with an optional count and
// action, then its content.
Card {
    id: root
    property string title
    property string count
    property string actionText
    property string actionName
    default property alias content: body.data
    signal actionTriggered()
    Layout.fillWidth: true
    implicitHeight: layout.implicitHeight + 2 * padding

    ColumnLayout {
        id: layout
        anchors.fill: parent
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                textFormat: Text.PlainText
                text: root.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                visible: root.count.length > 0
                text: root.count
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                visible: root.actionText.length > 0
                objectName: root.actionName
                Accessible.name: root.actionName.length > 0 ? root.actionName : text
                compact: true
                kind: "plain"
                text: root.actionText
                onClicked: root.actionTriggered()
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
