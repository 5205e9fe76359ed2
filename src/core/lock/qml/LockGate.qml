import QtQuick
import Quillor.Core
import Quillor.Ui

// Shows the gate screen of the lock's status, or `unlockedContent` once
// unlocked. Locking unloads the unlocked content entirely. Screens are
// loaded by address, so a start compiles only the screen it shows.
Item {
    id: root
    property url unlockedContent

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

    // Opening takes a few milliseconds; the busy state shows only when it
    // takes long enough to notice, instead of flashing at every start.
    Timer {
        id: openingIsSlow
        interval: 400
        running: Lock.status === "loading"
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "loading" && !openingIsSlow.running
        source: Qt.resolvedUrl("OpeningScreen.qml")
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "error"
        source: Qt.resolvedUrl("ErrorScreen.qml")
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "setup"
        source: Qt.resolvedUrl("SetupScreen.qml")
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "locked"
        source: Qt.resolvedUrl("LockedScreen.qml")
    }
    Loader {
        anchors.fill: parent
        active: Lock.status === "unlocked"
        source: root.unlockedContent
    }
}
