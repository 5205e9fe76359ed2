import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// One entry of an ActionMenu; destructive entries are drawn in the danger colour.
T.MenuItem {
    id: root
    property string iconName
    property bool destructive: false
    implicitWidth: Math.max(160, row.implicitWidth + leftPadding + rightPadding)
    implicitHeight: 36
    leftPadding: 10
    rightPadding: 14
    hoverEnabled: true
    Accessible.name: root.text

    contentItem: RowLayout {
        id: row
        spacing: 10
        Icon {
            visible: root.iconName.length > 0
            name: root.iconName
            size: 16
            color: root.destructive ? Theme.danger : Theme.secondaryText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.text
            color: root.destructive ? Theme.danger : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
    background: Rectangle {
        radius: 8
        color: root.highlighted || root.hovered ? Theme.fill : "transparent"
    }
}
