import QtQuick
import QtQuick.Layouts
import Quillor.Core

// The check-ins of a goal on a 0..100 scale: one line per series
// ({name, color, values}, a value may be missing), with a legend.
ColumnLayout {
    id: root
    property var labels: []
    property var series: []
    spacing: 8
    Accessible.role: Accessible.Chart
    Accessible.name: "Check-in chart"

    onSeriesChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        Layout.fillWidth: true
        Layout.preferredHeight: 160
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const left = 34, top = 8, bottom = height - 22, right = width - 8
            ctx.font = "11px sans-serif"
            ctx.fillStyle = Theme.tertiaryText
            ctx.strokeStyle = Theme.separator
            ctx.lineWidth = 1
            for (const v of [0, 50, 100]) {
                const y = bottom - (bottom - top) * v / 100
                ctx.beginPath(); ctx.moveTo(left, y); ctx.lineTo(right, y); ctx.stroke()
                ctx.fillText(String(v), 4, y + 4)
            }
            const n = root.labels.length
            const xOf = i => n <= 1 ? (left + right) / 2 : left + (right - left) * i / (n - 1)
            if (n > 0) {
                ctx.fillText(root.labels[0], left, height - 4)
                if (n > 1) {
                    const last = root.labels[n - 1]
                    ctx.fillText(last, right - ctx.measureText(last).width, height - 4)
                }
            }
            for (const s of root.series) {
                ctx.strokeStyle = s.color
                ctx.fillStyle = s.color
                ctx.lineWidth = 2
                ctx.beginPath()
                let drawing = false
                for (let i = 0; i < s.values.length; ++i) {
                    const v = s.values[i]
                    if (v === undefined || v === null) { drawing = false; continue }
                    const x = xOf(i), y = bottom - (bottom - top) * Math.max(0, Math.min(100, v)) / 100
                    if (drawing) ctx.lineTo(x, y); else ctx.moveTo(x, y)
                    drawing = true
                }
                ctx.stroke()
            }
        }
    }
    Connections {
        target: Theme
        function onChanged() { canvas.requestPaint() }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 14
        Repeater {
            model: root.series
            delegate: Row {
                required property var modelData
                spacing: 6
                Rectangle { width: 12; height: 3; radius: 1; color: modelData.color; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    text: modelData.name
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
