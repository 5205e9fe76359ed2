import QtQuick
import Quillor.Core

// The grip of a row in a ReorderList: drag it with the pointer, or focus it
// and press Space, then the arrow keys. Its accessible name says which row
// it moves.
Item {
    id: root
    property var list: null
    property int index: -1
    property string itemName
    readonly property bool picked: root.list !== null && root.list.pickedIndex === root.index
    readonly property bool dragging: root.list !== null && root.list.dragIndex === root.index

    implicitWidth: 24
    implicitHeight: 32
    visible: root.list !== null && root.list.reorderable
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "Reorder “" + root.itemName + "”"
    Accessible.description: root.picked ? "Picked up. Use the arrow keys to move it, Space to put it down."
                                        : "Press Space to pick up, then use the arrow keys."

    Keys.onPressed: (event) => {
        if (!root.list)
            return
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (root.picked)
                root.list.putDown()
            else if (event.key === Qt.Key_Space)
                root.list.pickUp(root.index)
            else
                return
            event.accepted = true
            break
        case Qt.Key_Up:
            if (root.picked) {
                root.list.moveBy(-1)
                event.accepted = true
            }
            break
        case Qt.Key_Down:
            if (root.picked) {
                root.list.moveBy(1)
                event.accepted = true
            }
            break
        case Qt.Key_Escape:
            if (root.picked) {
                root.list.putDown()
                event.accepted = true
            }
            break
        }
    }
    onActiveFocusChanged: {
        if (!root.activeFocus && root.picked)
            Qt.callLater(function() {
                // Focus moves to the same row's handle after a move; only
                // leaving the handles puts the row down.
                if (root.list && root.list.pickedIndex >= 0) {
                    const item = root.list.itemAtIndex(root.list.pickedIndex)
                    if (!item || !item.reorderHandle || !item.reorderHandle.activeFocus)
                        root.list.putDown()
                }
            })
    }

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: root.picked || root.dragging ? Theme.accentSoft : (hover.hovered ? Theme.fill : "transparent")
        border.width: root.activeFocus ? 2 : 0
        border.color: Theme.accent
    }
    Icon {
        anchors.centerIn: parent
        name: "grip-vertical"
        size: 16
        color: root.picked || root.dragging ? Theme.accent : Theme.tertiaryText
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.OpenHandCursor
    }
    // The pointer drags at once. A finger first holds the grip for 150 ms:
    // before that a swipe over the list scrolls the page as usual.
    property bool held: false
    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        longPressThreshold: 0.15
        onLongPressed: root.held = true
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
        xAxis.enabled: false
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (!root.list)
                return
            if (touchDrag.active) {
                root.list.dragStarted(root.index)
            } else {
                root.held = false
                root.list.dragFinished()
            }
        }
        onTranslationChanged: {
            if (touchDrag.active && root.list)
                root.list.dragMoved(touchDrag.translation.y)
        }
    }
    DragHandler {
        id: drag
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
        xAxis.enabled: false
        grabPermissions: PointerHandler.TakeOverForbidden
        cursorShape: Qt.ClosedHandCursor
        onActiveChanged: {
            if (!root.list)
                return
            if (drag.active)
                root.list.dragStarted(root.index)
            else
                root.list.dragFinished()
        }
        onTranslationChanged: {
            if (drag.active && root.list)
                root.list.dragMoved(drag.translation.y)
        }
    }
}
