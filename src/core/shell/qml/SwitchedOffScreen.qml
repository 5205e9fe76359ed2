import QtQuick
import Quillor.Core
import Quillor.Ui

// Any page of a module that is switched off: the module's data is kept, the
// page says so and leads to the switch.
Item {
    id: root
    objectName: "switchedOffScreen"
    property var params: ({})
    property var query: ({})
    property string path
    readonly property var notice: (Navigation.sections, Navigation.switchedOff(root.path))

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(420, root.width - 48)
        iconName: "power-off"
        title: root.notice.title || ""
        message: root.notice.text || ""
        actionText: "Open Settings"
        onActionTriggered: Router.navigate("/settings")
    }
}
