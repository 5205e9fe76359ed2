import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A rounded group of More-screen rows: coloured icon, title, hint, chevron.
// A row with a path goes there; one without reports `chosen`.
Rectangle {
    id: root
    property var rows: []
    signal chosen(string title)

    implicitHeight: column.implicitHeight
    radius: 14
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator
    clip: true

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Repeater {
            model: root.rows
            delegate: T.AbstractButton {
                id: row
                required property var modelData
                required property int index
                Layout.fillWidth: true
                implicitHeight: row.modelData.hint.length > 0 ? 60 : 48
                text: row.modelData.title
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: row.text
                Accessible.description: row.modelData.hint
                onClicked: {
                    if (row.modelData.path.length > 0)
                        Router.navigate(row.modelData.path)
                    else
                        root.chosen(row.text)
                }

                background: Rectangle {
                    color: row.down ? Theme.fillStrong : (row.hovered ? Theme.fill : "transparent")
                    border.width: row.visualFocus ? 2 : 0
                    border.color: Theme.accent
                    Rectangle {
                        visible: row.index > 0
                        x: 58
                        width: parent.width - 58
                        height: 1
                        color: Theme.separator
                    }
                }
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        Layout.leftMargin: 14
                        implicitWidth: 30
                        implicitHeight: 30
                        radius: 8
                        color: row.modelData.colour
                        Icon {
                            anchors.centerIn: parent
                            name: row.modelData.icon
                            size: 16
                            color: Theme.textOn(row.modelData.colour)
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: row.text
                            color: row.modelData.path.length > 0 ? Theme.text : Theme.danger
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: row.modelData.hint.length > 0
                            text: row.modelData.hint
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                    }
                    Icon {
                        Layout.rightMargin: 12
                        visible: row.modelData.path.length > 0
                        name: "chevron-right"
                        size: 16
                        color: Theme.tertiaryText
                    }
                }
            }
        }
    }
}
