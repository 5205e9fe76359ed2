import QtQuick
import Quillor.Core
import Quillor.Ui

// Any path without a screen.
Item {
    id: root

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(420, root.width - 48)
        iconName: "map-pin-off"
        title: "Page not found"
        message: "This page doesn't exist (yet)."
        actionText: "Go to Today"
        onActionTriggered: Router.navigate("/")
    }
}
