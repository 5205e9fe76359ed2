import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// A radar chart drawn from geometry in a 300-unit square (see
// RadarGeometry): grid rings and spokes, the previous values as a dashed
// outline, the current values filled in the accent colour, and a focusable
// dot with its hint on every scored spoke.
//
// geometry: { "rings": [[{x, y}, ...], ...], "spokes": [{x, y}, ...],
//             "previous": [{x, y}, ...] or [], "current": [{x, y}, ...] or [],
//             "dots": [{x, y, tip}], "labels": [{x, y, text}] }
Item {
    id: root
    property var geometry: ({})
    property color accent: Theme.accent
    implicitWidth: 300
    implicitHeight: width
    readonly property real unit: width / 300

    Canvas {
        id: canvas
        anchors.fill: parent
        Accessible.ignored: true
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.scale(root.unit, root.unit)
            const g = root.geometry
            function outline(points) {
                ctx.beginPath()
                for (let i = 0; i < points.length; ++i) {
                    if (i === 0)
                        ctx.moveTo(points[i].x, points[i].y)
                    else
                        ctx.lineTo(points[i].x, points[i].y)
                }
                ctx.closePath()
            }
            ctx.lineWidth = 1
            ctx.strokeStyle = Theme.separator
            for (const ring of (g.rings || [])) {
                outline(ring)
                ctx.stroke()
            }
            for (const spoke of (g.spokes || [])) {
                ctx.beginPath()
                ctx.moveTo(150, 150)
                ctx.lineTo(spoke.x, spoke.y)
                ctx.stroke()
            }
            const previous = g.previous || []
            if (previous.length > 0) {
                // Dashes by hand: 4 units drawn, 4 left out.
                ctx.strokeStyle = Theme.secondaryText
                ctx.lineWidth = 1.5
                ctx.beginPath()
                for (let i = 0; i < previous.length; ++i) {
                    const a = previous[i]
                    const b = previous[(i + 1) % previous.length]
                    const length = Math.hypot(b.x - a.x, b.y - a.y)
                    for (let d = 0; d < length; d += 8) {
                        const e = Math.min(d + 4, length)
                        ctx.moveTo(a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length)
                        ctx.lineTo(a.x + (b.x - a.x) * e / length, a.y + (b.y - a.y) * e / length)
                    }
                }
                ctx.stroke()
            }
            const current = g.current || []
            if (current.length > 0) {
                outline(current)
                ctx.fillStyle = Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.25)
                ctx.fill()
                ctx.strokeStyle = root.accent
                ctx.lineWidth = 2
                ctx.stroke()
            }
        }
    }
    onGeometryChanged: canvas.requestPaint()
    onWidthChanged: canvas.requestPaint()
    Connections {
        target: Theme
        function onChanged() { canvas.requestPaint() }
    }

    Repeater {
        model: root.geometry.labels || []
        delegate: Text {
            textFormat: Text.PlainText
            required property var modelData
            x: modelData.x * root.unit - implicitWidth / 2
            y: modelData.y * root.unit - implicitHeight / 2
            text: modelData.text
            font.pixelSize: Math.max(12, 16 * root.unit)
            Accessible.ignored: true
        }
    }
    Repeater {
        model: root.geometry.dots || []
        delegate: T.AbstractButton {
            id: dot
            required property var modelData
            x: dot.modelData.x * root.unit - 9
            y: dot.modelData.y * root.unit - 9
            width: 18
            height: 18
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.StaticText
            Accessible.name: dot.modelData.tip
            background: Rectangle {
                anchors.centerIn: parent
                width: dot.hovered || dot.activeFocus ? 12 : 8
                height: width
                radius: width / 2
                color: root.accent
                border.width: 2
                border.color: Theme.surface
            }
            Rectangle {
                visible: dot.hovered || dot.activeFocus
                x: 9 - width / 2
                y: -height - 4
                width: tipText.implicitWidth + 12
                height: tipText.implicitHeight + 8
                radius: 6
                color: Theme.raised
                border.color: Theme.separator
                z: 2
                Text {
                    id: tipText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: dot.modelData.tip
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
