import QtQuick
import Quillor.Core

// A ring that fills clockwise from the top with `percent` (0..100), the
// percentage in its middle, or a check mark when `done`.
Item {
    id: root
    property int percent: 0
    property bool done: false
    property color tint: Theme.accent
    property real size: 48
    property real thickness: Math.max(3, root.size / 10)
    implicitWidth: root.size
    implicitHeight: root.size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: root.done ? "Achieved" : root.percent + "% done"

    onPercentChanged: canvas.requestPaint()
    onTintChanged: canvas.requestPaint()
    onDoneChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (Math.min(width, height) - root.thickness) / 2
            ctx.lineWidth = root.thickness
            ctx.lineCap = "round"
            ctx.strokeStyle = Theme.separator
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            const share = root.done ? 1 : Math.max(0, Math.min(100, root.percent)) / 100
            if (share > 0) {
                ctx.strokeStyle = root.tint
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + share * 2 * Math.PI)
                ctx.stroke()
            }
        }
    }
    Connections {
        target: Theme
        function onChanged() { canvas.requestPaint() }
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: root.done ? "✓" : root.percent + "%"
        color: root.done ? root.tint : Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: root.size * (root.done ? 0.42 : 0.27)
        font.weight: Font.DemiBold
    }
}
