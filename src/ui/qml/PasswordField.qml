import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// A password field with the show/hide toggle. The text is never trimmed.
FormField {
    id: root
    property bool revealed: false
    echoMode: root.revealed ? TextInput.Normal : TextInput.Password
    input.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    trailing: T.ToolButton {
        id: toggle
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        implicitWidth: 30
        implicitHeight: 30
        focusPolicy: Qt.StrongFocus
        Accessible.name: root.revealed ? "Hide password" : "Show password"
        onClicked: root.revealed = !root.revealed
        contentItem: Icon {
            name: root.revealed ? "eye-off" : "eye"
            size: 17
            color: Theme.secondaryText
        }
        background: Rectangle {
            radius: 8
            color: toggle.hovered ? Theme.fill : "transparent"
            border.width: toggle.visualFocus ? 2 : 0
            border.color: Theme.accent
        }
    }
}
