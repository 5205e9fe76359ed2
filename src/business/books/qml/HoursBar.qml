import QtQuick
import QtQuick.Layouts
import Quillor.Core

// A progress bar towards the yearly hours target.
Rectangle {
    id: root
    property real fraction: 0
    property string label
    Layout.fillWidth: true
    implicitHeight: 8
    radius: 4
    color: Theme.fill
    Accessible.role: Accessible.ProgressBar
    Accessible.name: root.label
    Rectangle {
        width: parent.width * Math.max(0, Math.min(1, root.fraction))
        height: parent.height
        radius: 4
        color: Theme.accent
    }
}
