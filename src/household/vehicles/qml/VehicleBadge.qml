import QtQuick
import Quillor.Core
import Quillor.Ui

// The square tile in the vehicle's colour with a plug (electric) or a car.
Rectangle {
    id: root
    property string tint: "#5E5CE6"
    property bool electric: false
    property real size: 40
    width: root.size
    height: root.size
    radius: root.size / 4
    color: root.tint
    Icon {
        anchors.centerIn: parent
        name: root.electric ? "plug" : "car"
        size: root.size * 0.5
        color: "white"
    }
}
