import QtQuick
import Quillor.Core

// Something that can be dragged into a DropTarget of its DragScope: put
// its content inside. The pointer drags after 5 px of movement, a finger
// after holding it 180 ms (before that a swipe scrolls as usual); with the
// keyboard, Space picks it up and Enter activates it. A tap or Enter
// without a drag emits activated().
FocusScope {
    id: root
    property Item scope: null
    property var payload: ({})
    property string label
    // Pixels a pointer moves before a drag starts; seconds a finger holds.
    property real pointerThreshold: 5
    property real holdSeconds: 0.18
    readonly property bool dragging: root.scope !== null && root.scope.source === root
    signal activated()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.description: root.dragging ? root.scope.keyboardHint
                                          : "Press Space to pick up and move with the arrow keys, Enter to open."

    Keys.onPressed: (event) => {
        if (!root.scope)
            return
        if (root.dragging && root.scope.viaKeyboard) {
            switch (event.key) {
            case Qt.Key_Left:
            case Qt.Key_Up:
                root.scope.step(-1)
                break
            case Qt.Key_Right:
            case Qt.Key_Down:
                root.scope.step(1)
                break
            case Qt.Key_Space:
            case Qt.Key_Return:
            case Qt.Key_Enter:
                root.scope.finish(true)
                break
            case Qt.Key_Escape:
                root.scope.finish(false)
                break
            default:
                return
            }
            event.accepted = true
            return
        }
        if (event.key === Qt.Key_Space) {
            root.scope.begin(root, true)
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.activated()
            event.accepted = true
        }
    }
    onActiveFocusChanged: {
        if (!root.activeFocus && root.dragging && root.scope.viaKeyboard)
            root.scope.finish(false)
    }

    function pointerMoved(handler) {
        const p = root.mapToItem(root.scope, handler.centroid.position.x, handler.centroid.position.y)
        root.scope.moveTo(p.x, p.y)
    }

    TapHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
        onTapped: root.activated()
    }
    // A finger holds first: a quick swipe still scrolls the page.
    property bool held: false
    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        longPressThreshold: root.holdSeconds
        onLongPressed: root.held = true
        onTapped: root.activated()
        onPressedChanged: {
            if (!pressed && !touchDrag.active)
                root.held = false
        }
    }
    DragHandler {
        id: touchDrag
        target: null
        acceptedDevices: PointerDevice.TouchScreen
        dragThreshold: root.held ? 0 : 30000
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (!root.scope)
                return
            if (touchDrag.active) {
                root.scope.begin(root, false)
                root.pointerMoved(touchDrag)
            } else {
                root.held = false
                root.scope.finish(true)
            }
        }
        onCentroidChanged: {
            if (touchDrag.active && root.scope)
                root.pointerMoved(touchDrag)
        }
    }
    DragHandler {
        id: pointerDrag
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
        dragThreshold: root.pointerThreshold
        cursorShape: active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onActiveChanged: {
            if (!root.scope)
                return
            if (pointerDrag.active) {
                root.scope.begin(root, false)
                root.pointerMoved(pointerDrag)
            } else {
                root.scope.finish(true)
            }
        }
        onCentroidChanged: {
            if (pointerDrag.active && root.scope)
                root.pointerMoved(pointerDrag)
        }
    }
}
