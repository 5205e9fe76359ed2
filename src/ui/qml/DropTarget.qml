import QtQuick
import Quillor.Core

// A place of a DragScope that takes payloads whose `key` is one of `keys`
// (and that `acceptFn`, when set, lets in). It registers itself with the
// scope; `offered` is true while a drag it would take is running and
// `hovered` while that drag is over it (or chosen with the keyboard).
Item {
    id: root
    property Item scope: null
    property var keys: []
    property var acceptFn: null
    property string label
    readonly property bool offered: root.scope !== null && root.scope.dragging && root.accepts(root.scope.payload)
    readonly property bool hovered: root.scope !== null && root.scope.hoverTarget === root
    signal dropped(var payload)

    function accepts(payload) {
        if (!payload || root.keys.indexOf(payload.key) < 0)
            return false
        return root.acceptFn ? root.acceptFn(payload) : true
    }

    onScopeChanged: if (root.scope) root.scope.register(root)
    Component.onCompleted: if (root.scope) root.scope.register(root)
    Component.onDestruction: if (root.scope) root.scope.unregister(root)
}
