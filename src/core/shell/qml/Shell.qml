import QtQuick
import Quillor.Core
import Quillor.Shell

// The unlocked application: the shell frame with the sidebar or bottom bar,
// the routed screen, the module dialogs and the palette. A failure of the
// frame itself shows the crash screen over the whole window.
Item {
    id: root
    anchors.fill: parent

    ScreenHost {
        id: frame
        anchors.fill: parent
        source: Qt.resolvedUrl("ShellFrame.qml")
        place: "shell"
    }

    CrashScreen {
        anchors.fill: parent
        visible: frame.failed
        message: frame.errorMessage
        location: frame.errorLocation
        onRetry: frame.reload()
    }

    Component.onCompleted: Modules.shellEntered()
    Component.onDestruction: {
        SearchPalette.close()
        Modules.shellLeft()
    }
}
