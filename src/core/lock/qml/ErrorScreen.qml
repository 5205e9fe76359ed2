import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

GateCard {
    id: root
    title: "Can't open your data"
    subtitle: Lock.error

    ActionButton {
        Layout.fillWidth: true
        kind: "primary"
        text: "Try again"
        busy: Lock.busy
        onClicked: Lock.init()
    }
}
