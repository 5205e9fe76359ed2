import QtQuick
import Quillor.Core
import Quillor.Ui

// Loading and error states of the vehicle pages.
Item {
    id: root
    property string loadingText: "Loading vehicles"
    anchors.fill: parent
    visible: Vehicles.state !== "ready"
    BusyState {
        anchors.centerIn: parent
        visible: Vehicles.state === "loading"
        text: root.loadingText
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Vehicles.state === "error"
        iconName: "triangle-alert"
        title: "Couldn't load your vehicles"
        message: Vehicles.errorText
        actionText: "Reload"
        onActionTriggered: Vehicles.reload()
    }
}
