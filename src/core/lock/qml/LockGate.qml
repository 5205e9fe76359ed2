import QtQuick
import Quillor.Core
import Quillor.Ui

// Shows the gate screen of the lock's status, or `unlockedContent` once
// unlocked. Locking unloads the unlocked content entirely.
Item {
    id: root
    property Component unlockedContent

    // Success toasts live here: the screen that asked is gone by the time
    // the operation reports.
    Connections {
        target: Lock
        function onFinished(operation, ok, errorKind, message) {
            if (operation === "setup" && ok)
                Toasts.success("Your encrypted vault is ready")
            else if (operation === "setupFromServer" && ok)
                Toasts.success("Your data is on this device now")
            else if (operation === "erase")
                ok ? Toasts.success("All data erased") : Toasts.error(message)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
        visible: Lock.status === "loading"
        BusyState {
            anchors.centerIn: parent
            text: "Opening Quillor"
        }
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "error"
        sourceComponent: ErrorScreen {}
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "setup"
        sourceComponent: SetupScreen {}
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "locked"
        sourceComponent: LockedScreen {}
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "unlocked"
        sourceComponent: root.unlockedContent
    }
}
