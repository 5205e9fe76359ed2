import QtQuick
import Quillor.Core
import Quillor.Ui

// Loading and error states of the home pages.
Item {
    anchors.fill: parent
    visible: Home.state !== "ready"
    BusyState {
        anchors.centerIn: parent
        visible: Home.state === "loading"
        text: "Loading home"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Home.state === "error"
        iconName: "triangle-alert"
        title: "Couldn't load your home data"
        message: Home.errorText
        actionText: "Reload"
        onActionTriggered: Home.reload()
    }
}
