import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A home page's title, subtitle and main action.
RowLayout {
    id: root
    property string title
    property string subtitle
    property string actionText
    property bool wide: true
    signal actionTriggered()
    spacing: 10
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.wide ? 30 : 26
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.subtitle.length > 0
            text: root.subtitle
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
    ActionButton {
        visible: root.actionText.length > 0
        kind: "primary"
        iconName: "plus"
        compact: !root.wide
        text: root.actionText
        onClicked: root.actionTriggered()
    }
}
