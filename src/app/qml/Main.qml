import QtQuick
import QtQuick.Window
import Quillor.Core
import Quillor.Ui
import Quillor.Lock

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
        // The shell and its modules load when first unlocked, not at start.
        unlockedContent: "qrc:/qt/qml/Quillor/Shell/qml/Shell.qml"
    }

    ToastHost {
        id: toastHost
        // Narrow windows show the bottom bar: toasts sit above it.
        bottomOffset: Lock.status === "unlocked" && root.width < 768 ? 70 : 0
    }
}
