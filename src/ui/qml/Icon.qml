import QtQuick
import Quillor.Core

// A Lucide icon drawn from the icon font, tinted like text.
Text {
    id: root
    textFormat: Text.PlainText
    property string name
    property real size: 18

    text: Theme.icon(root.name)
    font.family: Theme.iconFontFamily
    font.pixelSize: root.size
    color: Theme.text
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
