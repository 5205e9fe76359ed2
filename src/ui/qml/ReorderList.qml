import QtQuick
import Quillor.Core

// A list whose rows can be put in another order, with the pointer (drag a
// row's ReorderHandle) or from the keyboard (focus the handle, Space to pick
// the row up, Up and Down to move it, Space or Enter to put it down, Esc to
// stop). The list only asks: moveRequested(from, to) hands the owner the
// row and where it should go; the owner changes the model, and the list
// keeps the moved row focused.
//
// A delegate shows a ReorderHandle with `list` set to this list and its row,
// and exposes the handle as `reorderHandle` so focus can follow the row.
ListView {
    id: root
    property bool reorderable: false
    // The row picked up from the keyboard, or -1.
    property int pickedIndex: -1
    // The row dragged with the pointer, or -1, and how far it has moved.
    property int dragIndex: -1
    property real dragOffset: 0
    // Where a pointer drop would put the row, or -1.
    property int dropIndex: -1
    signal moveRequested(int from, int to)

    boundsBehavior: Flickable.StopAtBounds
    interactive: root.dragIndex < 0
    onReorderableChanged: {
        if (!root.reorderable)
            root.pickedIndex = -1
    }

    function pickUp(index) {
        root.pickedIndex = index
    }
    function putDown() {
        root.pickedIndex = -1
    }
    function moveBy(delta) {
        if (root.pickedIndex < 0)
            return
        const from = root.pickedIndex
        const to = Math.max(0, Math.min(root.count - 1, from + delta))
        if (to === from)
            return
        root.pickedIndex = to
        root.moveRequested(from, to)
        Qt.callLater(root.focusHandle, to)
    }
    function focusHandle(index) {
        root.positionViewAtIndex(index, ListView.Contain)
        const item = root.itemAtIndex(index)
        if (item && item.reorderHandle)
            item.reorderHandle.forceActiveFocus()
    }

    function dragStarted(index) {
        root.pickedIndex = -1
        root.dragIndex = index
        root.dragOffset = 0
        root.dropIndex = index
    }
    function dragMoved(offset) {
        root.dragOffset = offset
        const item = root.itemAtIndex(root.dragIndex)
        if (!item)
            return
        const centre = item.y + item.height / 2 + offset
        let target = root.indexAt(root.width / 2, centre)
        if (target < 0)
            target = offset < 0 ? 0 : root.count - 1
        root.dropIndex = target
    }
    function dragFinished() {
        const from = root.dragIndex
        const to = root.dropIndex
        root.dragIndex = -1
        root.dragOffset = 0
        root.dropIndex = -1
        if (from >= 0 && to >= 0 && from !== to)
            root.moveRequested(from, to)
    }

    // Where a pointer drop would land.
    Rectangle {
        id: dropLine
        parent: root.contentItem
        z: 20
        visible: root.dragIndex >= 0 && root.dropIndex >= 0 && root.dropIndex !== root.dragIndex
        readonly property Item target: root.dropIndex >= 0 ? root.itemAtIndex(root.dropIndex) : null
        x: target ? target.x : 0
        width: target ? target.width : 0
        height: 3
        radius: 1.5
        color: Theme.accent
        y: !target ? 0 : (root.dropIndex > root.dragIndex ? target.y + target.height - 1 : target.y - 2)
    }
}
