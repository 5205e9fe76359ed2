import QtQuick
import QtQuick.Layouts
import Quillor.Core

// A small heading over a group of sidebar entries; collapsed, a thin line.
Item {
    id: root
    property string text
    property bool collapsed: Navigation.sidebarCollapsed
    default property alias trailing: trailingRow.data
    implicitHeight: root.collapsed ? 17 : 30

    Rectangle {
        visible: root.collapsed
        anchors.centerIn: parent
        width: parent.width - 24
        height: 1
        color: Theme.separator
    }
    RowLayout {
        visible: !root.collapsed
        anchors.fill: parent
        anchors.leftMargin: 10
        spacing: 4
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            Layout.bottomMargin: 4
            text: root.text
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.letterSpacing: 0.3
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: root.text
        }
        Row {
            id: trailingRow
            Layout.alignment: Qt.AlignBottom
        }
    }
}
