import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// A small pop-up menu of actions (a row's "Edit", "Duplicate", "Delete").
// Fill it with ActionMenuItem.
T.Menu {
    id: root
    implicitWidth: Math.max(180, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    padding: 6
    margins: 8
    modal: false
    focus: true

    delegate: ActionMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: 180
        model: root.contentModel
        interactive: Window.window ? contentHeight > Window.window.height : false
        clip: true
        currentIndex: root.currentIndex
    }

    background: Rectangle {
        radius: 12
        color: Theme.raised
        border.width: 1
        border.color: Theme.separator
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
}
