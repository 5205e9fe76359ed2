import QtQuick
import QtQuick.Layouts
import Quillor.Core

// A Dutch-style number plate: yellow with a blue band on the left.
Rectangle {
    id: root
    property string plate
    visible: root.plate.length > 0
    implicitWidth: band.width + label.implicitWidth + 14
    implicitHeight: 22
    radius: 4
    color: "#F7C600"
    border.width: 1
    border.color: "#1C1C1E"
    Accessible.role: Accessible.StaticText
    Accessible.name: "Licence plate " + root.plate
    Rectangle {
        id: band
        width: 9
        height: parent.height - 2
        x: 1
        y: 1
        radius: 3
        color: "#003399"
    }
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        x: band.width + 6
        text: root.plate
        color: "#1C1C1E"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.Bold
        font.letterSpacing: 0.5
    }
}
