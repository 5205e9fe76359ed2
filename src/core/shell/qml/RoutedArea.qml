import QtQuick
import Quillor.Core
import Quillor.Shell

// The main area: the screen of the current route, the not-found screen for
// a path without one, and the crash screen when the screen fails. Every
// change of path fades the area in and clears a crash (the host's place).
FocusScope {
    id: root
    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: "Main content"
    activeFocusOnTab: false

    // The notice of a switched-off module's page; re-read when the visible
    // sections change (a module switched on or off).
    readonly property var switchedOff: (Navigation.sections, Navigation.switchedOff(Router.path))
    readonly property url screenUrl: {
        if (root.switchedOff.title !== undefined)
            return Qt.resolvedUrl("SwitchedOffScreen.qml")
        const registered = Modules.screens[Router.route]
        if (registered)
            return registered
        if (Router.route === "/more")
            return Qt.resolvedUrl("MoreScreen.qml")
        return Qt.resolvedUrl("NotFoundScreen.qml")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ScreenHost {
        id: host
        anchors.fill: parent
        focus: true
        source: root.screenUrl
        place: Router.path
        properties: ({ "params": Router.params, "query": Router.query, "path": Router.path })
    }

    CrashScreen {
        anchors.fill: parent
        visible: host.failed
        message: host.errorMessage
        location: host.errorLocation
        onRetry: host.reload()
    }

    NumberAnimation {
        id: fade
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: 180
        easing.type: Easing.OutCubic
    }

    // Only a new path fades; a page rewriting its own query (a search as
    // the user types) stays still.
    property string fadedPath
    Component.onCompleted: root.fadedPath = Router.path

    Connections {
        target: Router
        function onLocationChanged() {
            if (Router.path === root.fadedPath)
                return
            root.fadedPath = Router.path
            fade.restart()
        }
    }
}
