import QtQuick
import Quillor.Core

// Drag and drop within one page. A scope holds the drop targets
// (DropTarget) and the one drag in progress, started by a DragSource with
// the pointer (after 5 px of movement), a finger (after a 180 ms hold) or
// the keyboard (Space picks up, the arrow keys go from target to target,
// Space or Enter drops, Escape cancels). A payload is any object with a
// `key` (what kind of thing it is, "recipe" or "meal"); a target offers
// itself only to payloads whose key it lists (and that its `accepts`
// function, when given, lets in). Dropping anywhere else does nothing.
//
// Put the scope over the page's content (it draws the floating label of a
// pointer drag) and hand it to the sources and targets as `scope`.
Item {
    id: root
    property var targets: []
    // The drag in progress.
    property Item source: null
    property var payload: null
    property Item hoverTarget: null
    property bool viaKeyboard: false
    property point ghostPosition: Qt.point(0, 0)
    property string ghostText
    readonly property bool dragging: root.source !== null
    // Spoken and shown while a keyboard drag runs.
    readonly property string keyboardHint: root.viaKeyboard
        ? (root.hoverTarget ? "Over " + root.hoverTarget.label + ". Space to drop, arrows to move, Escape to cancel."
                            : "No place takes this. Escape to cancel.")
        : ""

    function register(target) {
        if (root.targets.indexOf(target) < 0)
            root.targets = root.targets.concat([target])
    }
    function unregister(target) {
        root.targets = root.targets.filter(t => t !== target)
        if (root.hoverTarget === target)
            root.hoverTarget = null
    }
    // The targets that take the payload, in reading order (top to bottom,
    // left to right).
    function accepting(payload) {
        const list = []
        for (const target of root.targets) {
            if (target.visible && target.enabled && target.accepts(payload)) {
                const p = target.mapToItem(root, 0, 0)
                list.push({ target: target, x: p.x, y: p.y })
            }
        }
        list.sort((a, b) => Math.abs(a.y - b.y) > 4 ? a.y - b.y : a.x - b.x)
        return list.map(e => e.target)
    }
    function begin(source, keyboard) {
        root.source = source
        root.payload = source.payload
        root.viaKeyboard = keyboard
        root.ghostText = source.label
        root.hoverTarget = null
        if (keyboard) {
            const list = root.accepting(root.payload)
            root.hoverTarget = list.length > 0 ? list[0] : null
        }
    }
    // Pointer position in scope coordinates.
    function moveTo(x, y) {
        root.ghostPosition = Qt.point(x, y)
        let found = null
        for (const target of root.targets) {
            if (!target.visible || !target.enabled || !target.accepts(root.payload))
                continue
            const p = target.mapFromItem(root, x, y)
            if (p.x >= 0 && p.y >= 0 && p.x < target.width && p.y < target.height)
                found = target
        }
        root.hoverTarget = found
    }
    function step(delta) {
        const list = root.accepting(root.payload)
        if (list.length === 0)
            return
        let index = list.indexOf(root.hoverTarget)
        index = index < 0 ? 0 : Math.max(0, Math.min(list.length - 1, index + delta))
        root.hoverTarget = list[index]
    }
    // Drops on the target under the drag (when there is one), or cancels.
    function finish(drop) {
        const target = root.hoverTarget
        const payload = root.payload
        root.source = null
        root.payload = null
        root.hoverTarget = null
        root.viaKeyboard = false
        if (drop && target && target.accepts(payload))
            target.dropped(payload)
    }

    Rectangle {
        id: ghost
        z: 1000
        visible: root.dragging && !root.viaKeyboard
        x: root.ghostPosition.x + 12
        y: root.ghostPosition.y + 8
        width: ghostLabel.implicitWidth + 20
        height: ghostLabel.implicitHeight + 12
        radius: height / 2
        color: Theme.accent
        opacity: 0.92
        Text {
            id: ghostLabel
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: root.ghostText
            color: Theme.onAccent
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
