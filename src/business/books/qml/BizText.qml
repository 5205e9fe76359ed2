import QtQuick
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
    wrapMode: Text.Wrap
}
