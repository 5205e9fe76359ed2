import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A meals page's title and subtitle; actions go inside.
RowLayout {
    id: root
    property string title
    property string subtitle
    property bool wide: true
    default property alias actions: actionRow.data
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
            elide: Text.ElideRight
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
    RowLayout {
        id: actionRow
        spacing: 8
    }
}
