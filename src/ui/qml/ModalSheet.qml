import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// The frame of every modal dialog: dimmed window, a centred rounded sheet,
// no closing by a click outside, Esc closes unless the dialog is busy.
T.Popup {
    id: root
    property bool busy: false
    property real preferredWidth: 460

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(root.preferredWidth, (parent ? parent.width : 480) - 32)
    implicitHeight: root.implicitContentHeight + root.topPadding + root.bottomPadding
    modal: true
    focus: true
    padding: 24
    closePolicy: root.busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape

    T.Overlay.modal: Rectangle {
        color: Theme.dark ? "#99000000" : "#59000000"
    }

    background: Rectangle {
        radius: 18
        color: Theme.raised
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.separator
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 140 }
        NumberAnimation { property: "scale"; from: 0.97; to: 1; duration: 140; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
