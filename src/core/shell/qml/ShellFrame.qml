import QtQuick
import Quillor.Core
import Quillor.Ui
import Quillor.Shell

// The frame of every screen. Wide windows (768 px and more) get the
// sidebar; narrow ones the bottom bar, with the main area keeping its height
// free. The skip link comes first in the focus order.
FocusScope {
    id: root
    readonly property bool wide: root.width >= 768
    // No safe-area inset on the desktop.
    readonly property real bottomInset: 0
    readonly property real bottomBarHeight: 72 + root.bottomInset

    SkipLink {
        z: 10
        x: 12
        y: 12
        onActivated: routed.forceActiveFocus()
    }

    Sidebar {
        id: sidebar
        visible: root.wide
        width: Navigation.sidebarCollapsed ? 76 : 280
        height: root.height
        Behavior on width {
            NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
        }
    }

    RoutedArea {
        id: routed
        x: root.wide ? sidebar.width : 0
        width: root.width - x
        height: root.height - (root.wide ? 0 : root.bottomBarHeight)
    }

    BottomBar {
        visible: !root.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.bottomBarHeight
        bottomInset: root.bottomInset
    }

    // Each module's dialogs, mounted once for the whole application.
    Repeater {
        model: Modules.dialogHosts
        delegate: ScreenHost {
            required property url modelData
            anchors.fill: parent
            source: modelData
            place: "dialogs"
        }
    }

    PaletteDialog {}

    PaletteShortcut {
        onActivated: SearchPalette.toggle()
    }
}
