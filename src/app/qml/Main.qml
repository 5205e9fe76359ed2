import QtQuick
import QtQuick.Window
import Quillor.Core
import Quillor.Ui
import Quillor.Lock
import Quillor.Shell

Window {
    id: root
    title: "Quillor"
    width: 1280
    height: 840
    minimumWidth: 380
    minimumHeight: 560
    visible: true
    color: Theme.background

    LockGate {
        id: gate
        anchors.fill: parent
        unlockedContent: unlockedFrame
    }

    Component {
        id: unlockedFrame
        Shell {}
    }

    ToastHost {
        id: toastHost
        // Narrow windows show the bottom bar: toasts sit above it.
        bottomOffset: Lock.status === "unlocked" && root.width < 768 ? 70 : 0
    }
}
