import QtQuick
import Quillor.Core

// The dialogs of a pretend bills module, following its dialog controller.
Item {
    id: root
    readonly property var dialogs: Modules.dialogs("bills")
    Text {
        anchors.centerIn: parent
        visible: root.dialogs !== null && root.dialogs.kind === "bill"
        text: "Editing " + (root.dialogs ? root.dialogs.payload.name : "")
    }
}
