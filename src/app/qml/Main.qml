import QtQuick
import QtQuick.Window
import Quillor.Core
import Quillor.Ui

Window {
    id: root
    title: "Quillor"
    width: 1280
    height: 840
    minimumWidth: 380
    minimumHeight: 560
    visible: true
    color: Theme.background

    Item {
        id: content
        anchors.fill: parent

        BusyState {
            anchors.centerIn: parent
            text: "Opening Quillor"
        }
    }

    ToastHost {
        id: toastHost
    }
}
