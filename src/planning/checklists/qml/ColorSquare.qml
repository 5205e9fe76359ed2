import QtQuick
import Quillor.Core
import Quillor.Ui

// The coloured square of a template or run: a run shows its percentage, or
// a tick once finished; a template shows nothing inside.
Rectangle {
    id: root
    property string tint: "#34C759"
    property int percent: -1
    property bool finished: false
    property real size: 40

    implicitWidth: root.size
    implicitHeight: root.size
    radius: root.size * 0.28
    // Templates (no percentage) and finished runs are filled; open runs are
    // tinted so that the percentage reads on them.
    color: root.finished || root.percent < 0 ? root.tint
         : Qt.rgba(Qt.color(root.tint).r, Qt.color(root.tint).g, Qt.color(root.tint).b, Theme.dark ? 0.3 : 0.18)
    Accessible.ignored: true

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: !root.finished && root.percent >= 0
        text: root.percent + "%"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: root.size * 0.3
        font.weight: Font.DemiBold
    }
    Icon {
        anchors.centerIn: parent
        visible: !root.finished && root.percent < 0
        name: "list-checks"
        size: root.size * 0.45
        color: "#FFFFFF"
    }
    Icon {
        anchors.centerIn: parent
        visible: root.finished
        name: "check"
        size: root.size * 0.5
        color: "#FFFFFF"
    }
}
