import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The settings route until the settings page exists: the security actions.
Item {
    id: root

    ColumnLayout {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 32
        width: Math.min(640, parent.width - 32)
        spacing: 16

        Text {
            text: "Settings"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Card {
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 12
                Text {
                    text: "Security"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: "Your data is encrypted on this device with your password."
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: 10
                    ActionButton {
                        text: "Change password"
                        iconName: "key-round"
                        onClicked: changePassword.open()
                    }
                    ActionButton {
                        text: "Lock now"
                        iconName: "lock"
                        onClicked: Lock.lock()
                    }
                }
            }
        }
    }

    ChangePasswordDialog {
        id: changePassword
    }
}
