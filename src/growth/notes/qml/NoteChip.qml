import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A small rounded chip: a filter that is on (`chosen`) or an action.
T.AbstractButton {
    id: chip
    property bool chosen: false
    property string iconName
    implicitHeight: 30
    implicitWidth: row.implicitWidth + 22
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: chip.text
    Accessible.checked: chip.chosen

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 4
            Icon {
                visible: chip.iconName.length > 0
                name: chip.iconName
                size: 14
                color: chip.chosen ? Theme.onAccent : Theme.secondaryText
            }
            Text {
                textFormat: Text.PlainText
                text: chip.text
                color: chip.chosen ? Theme.onAccent : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: chip.chosen ? Font.DemiBold : Font.Normal
            }
        }
    }
    background: Rectangle {
        radius: 15
        color: chip.chosen ? Theme.accent : (chip.hovered ? Theme.fillStrong : Theme.fill)
        border.width: chip.activeFocus ? 2 : 0
        border.color: Theme.accent
    }
}
