import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A labelled switch with an optional hint line below the label.
T.Switch {
    id: root
    property string hint

    implicitWidth: Math.max(200, rowLayout.implicitWidth)
    implicitHeight: rowLayout.implicitHeight + 16
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.text
    Accessible.description: root.hint

    indicator: Item {}
    background: Item {}
    contentItem: RowLayout {
        id: rowLayout
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                text: root.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                Layout.fillWidth: true
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                visible: root.hint.length > 0
                text: root.hint
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                Layout.fillWidth: true
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            implicitWidth: 44
            implicitHeight: 26
            radius: 13
            color: root.checked ? Theme.success : Theme.fillStrong
            border.width: root.visualFocus ? 2 : 0
            border.color: Theme.accent
            Behavior on color { ColorAnimation { duration: 120 } }
            Rectangle {
                width: 22
                height: 22
                radius: 11
                y: 2
                x: root.checked ? parent.width - width - 2 : 2
                color: "#FFFFFF"
                Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
            }
        }
    }
}
