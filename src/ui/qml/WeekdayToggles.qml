import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// The weekday picker of repeat rules: seven toggles in week-start order.
// `choices` is a list of {"day": ISO weekday, "label": "Mon"}; `selected`
// the chosen ISO weekdays. Clicking emits toggled(day); the owner changes
// `selected`.
RowLayout {
    id: root
    property var choices: []
    property var selected: []
    signal toggled(int day)

    spacing: 4

    Repeater {
        model: root.choices
        delegate: T.Button {
            id: dayToggle
            required property var modelData
            readonly property bool on: (root.selected || []).indexOf(dayToggle.modelData.day) >= 0
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 34
            implicitWidth: 40
            text: dayToggle.modelData.label
            checkable: true
            checked: dayToggle.on
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.role: Accessible.CheckBox
            Accessible.name: dayToggle.text
            Accessible.checked: dayToggle.on
            onClicked: root.toggled(dayToggle.modelData.day)
            contentItem: Text {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: dayToggle.text
                color: dayToggle.on ? Theme.onAccent : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: dayToggle.on ? Font.DemiBold : Font.Normal
            }
            background: Rectangle {
                radius: 9
                color: dayToggle.on ? Theme.accent : (dayToggle.hovered ? Theme.fillStrong : Theme.fill)
                border.width: dayToggle.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }
    }
}
