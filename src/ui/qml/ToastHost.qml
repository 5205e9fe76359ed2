import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// Shows the toasts of the `Toasts` model, one above the other: at the top
// centre of wide windows (768 px and more), at the bottom centre of narrow
// ones, lifted by bottomOffset (the bottom bar).
Item {
    id: root
    property real bottomOffset: 0
    readonly property bool wide: root.width >= 768
    anchors.fill: parent

    Column {
        id: stack
        width: Math.min(420, root.width - 32)
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.wide ? 16 : root.height - height - 16 - root.bottomOffset
        spacing: 8

        Repeater {
            model: Toasts
            delegate: Rectangle {
                id: toast
                required property int toastId
                required property string kind
                required property string message
                required property string actionLabel

                width: stack.width
                implicitHeight: Math.max(48, row.implicitHeight + 20)
                radius: 14
                color: Theme.raised
                border.width: 1
                border.color: Theme.separator
                Accessible.role: Accessible.AlertMessage
                Accessible.name: toast.message

                RowLayout {
                    id: row
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 8
                    spacing: 10
                    Icon {
                        name: toast.kind === "error" ? "circle-alert" : "circle-check"
                        color: toast.kind === "error" ? Theme.danger : Theme.success
                        size: 18
                    }
                    Text {
                        Layout.fillWidth: true
                        text: toast.message
                        // Messages may carry a server's own text.
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    ActionButton {
                        visible: toast.actionLabel.length > 0
                        kind: "plain"
                        compact: true
                        text: toast.actionLabel
                        onClicked: Toasts.runAction(toast.toastId)
                    }
                    T.ToolButton {
                        id: close
                        implicitWidth: 28
                        implicitHeight: 28
                        Accessible.name: "Close"
                        onClicked: Toasts.dismiss(toast.toastId)
                        contentItem: Icon { name: "x"; size: 15; color: Theme.secondaryText }
                        background: Rectangle {
                            radius: 8
                            color: close.hovered ? Theme.fill : "transparent"
                        }
                    }
                }
            }
        }
    }
}
