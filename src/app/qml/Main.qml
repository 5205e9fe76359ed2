import QtQuick
import QtQuick.Layouts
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
        unlockedContent: unlockedFrame
    }

    // The unlocked application until the shell takes its place.
    Component {
        id: unlockedFrame
        Rectangle {
            color: Theme.background
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 14
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Quillor"
                    color: Theme.text
                    font.family: Theme.brandFontFamily
                    font.pixelSize: 32
                    font.weight: Font.Bold
                }
                ActionButton {
                    Layout.alignment: Qt.AlignHCenter
                    kind: "primary"
                    iconName: "lock"
                    text: "Lock Quillor"
                    onClicked: Lock.lock()
                }
                ActionButton {
                    Layout.alignment: Qt.AlignHCenter
                    kind: "plain"
                    text: "Change password"
                    onClicked: changePassword.open()
                }
            }
            ChangePasswordDialog {
                id: changePassword
            }
        }
    }

    ToastHost {
        id: toastHost
    }
}
