import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A row of equal segments, one of them chosen: options [{ value, label }].
// Choosing one emits picked(value); the owner sets `value`.
RowLayout {
    id: root
    property var options: []
    property string value
    property string accessibleName
    signal picked(string value)
    spacing: 4
    Accessible.role: Accessible.PageTabList
    Accessible.name: root.accessibleName

    Repeater {
        model: root.options
        delegate: T.Button {
            id: segment
            required property var modelData
            readonly property bool active: root.value === segment.modelData.value
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 34
            text: segment.modelData.label
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.PageTab
            Accessible.name: segment.text
            Accessible.selected: segment.active
            onClicked: root.picked(segment.modelData.value)
            contentItem: Text {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: segment.text
                color: segment.active ? Theme.onAccent : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: segment.active ? Font.DemiBold : Font.Normal
            }
            background: Rectangle {
                radius: 9
                color: segment.active ? Theme.accent : Theme.fill
                border.width: segment.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }
    }
}
