import QtQuick
import QtQuick.Layouts
import Quillor.Core

// Plain text in the business pages' type: record text is never markup.
Text {
    property bool secondary: false
    property bool strong: false
    textFormat: Text.PlainText
    color: secondary ? Theme.secondaryText : Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: secondary ? 13 : 15
    font.weight: strong ? Font.DemiBold : Font.Normal
    // Texts that take the row's width wrap; the others keep their natural width.
    wrapMode: Layout.fillWidth ? Text.Wrap : Text.NoWrap
}
