import QtQuick
import Quillor.Core

// A short celebration after an achievement: a trophy and 28 confetti
// pieces flying outwards, about 1.8 seconds. Left out when the desktop
// asks for less motion.
Item {
    id: root
    visible: running
    property bool running: false
    property int pieces: 28
    enabled: false

    function play() {
        if (Motion.reduced)
            return
        root.running = true
        timer.restart()
    }

    Timer {
        id: timer
        interval: 1800
        onTriggered: root.running = false
    }

    Text {
        id: trophy
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "🏆"
        font.pixelSize: 72
        scale: root.running ? 1 : 0.3
        Behavior on scale { NumberAnimation { duration: 400; easing.type: Easing.OutBack } }
    }

    Repeater {
        model: root.running ? root.pieces : 0
        delegate: Rectangle {
            id: piece
            required property int index
            readonly property real angle: index / root.pieces * 2 * Math.PI
            readonly property real reach: Math.min(root.width, root.height) * (0.3 + (index % 4) * 0.05)
            width: 8
            height: 12
            radius: 2
            color: ["#0A84FF", "#30D158", "#FF9F0A", "#FF375F", "#BF5AF2", "#FFD60A"][index % 6]
            x: root.width / 2
            y: root.height / 2
            NumberAnimation on x { to: root.width / 2 + Math.cos(piece.angle) * piece.reach; duration: 1600; easing.type: Easing.OutCubic }
            NumberAnimation on y { to: root.height / 2 + Math.sin(piece.angle) * piece.reach; duration: 1600; easing.type: Easing.OutCubic }
            NumberAnimation on rotation { to: 360 + index * 20; duration: 1600 }
            NumberAnimation on opacity { from: 1; to: 0; duration: 1800; easing.type: Easing.InQuad }
        }
    }
}
