import QtQuick
import QtQuick.Layouts
import Quillor.Core

// What a page shows when it has nothing yet: an icon, a title, a line of
// explanation and optionally one action.
ColumnLayout {
    id: root
    property string iconName: "inbox"
    property string title
    property string message
    property string actionText
    signal actionTriggered()
    spacing: 10

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 56
        implicitHeight: 56
        radius: 28
        color: Theme.accentSoft
        Icon {
            anchors.centerIn: parent
            name: root.iconName
            size: 26
            color: Theme.accent
        }
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: root.title
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 360
        visible: root.message.length > 0
        text: root.message
        textFormat: Text.PlainText
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    ActionButton {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 6
        visible: root.actionText.length > 0
        kind: "primary"
        text: root.actionText
        onClicked: root.actionTriggered()
    }
}
