import QtQuick
import Quillor.Ui

// A screen that draws fine and fails when its button is clicked.
Item {
    property var store: null

    ActionButton {
        anchors.centerIn: parent
        text: "Count the habits"
        onClicked: parent.store.count()
    }
}
