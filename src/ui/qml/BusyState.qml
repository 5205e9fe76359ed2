import QtQuick
import Quillor.Core

// A centred spinner with its label ("Opening Quillor", "Unlocking").
Column {
    id: root
    property string text
    spacing: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Spinner {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 28
    }
    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.text
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }
}
