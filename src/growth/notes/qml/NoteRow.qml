import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One note in the list: pin marker, display title, edited day, snippet and
// the tags as buttons that set the tag filter.
T.AbstractButton {
    id: row
    required property string noteId
    required property string title
    required property bool pinned
    required property string edited
    required property string snippet
    required property var tags
    property bool current: false
    signal opened()
    signal tagChosen(string tag)
    objectName: "noteRow_" + row.title
    implicitHeight: column.implicitHeight + 20
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: row.title
    onClicked: row.opened()

    background: Rectangle {
        color: row.current ? Theme.accentSoft : (row.hovered ? Theme.fill : "transparent")
        border.width: row.activeFocus ? 2 : 0
        border.color: Theme.accent
    }
    contentItem: Item {
        ColumnLayout {
            id: column
            x: 16
            y: 10
            width: parent.width - 32
            spacing: 3
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Icon {
                    visible: row.pinned
                    name: "pin"
                    size: 13
                    color: Theme.accent
                    Accessible.ignored: false
                    Accessible.name: "Pinned"
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.title
                    elide: Text.ElideRight
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Text {
                    textFormat: Text.PlainText
                    text: row.edited
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.snippet
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Flow {
                Layout.fillWidth: true
                visible: row.tags.length > 0
                spacing: 6
                Repeater {
                    model: row.tags
                    delegate: T.AbstractButton {
                        id: tagButton
                        required property string modelData
                        implicitWidth: tagText.implicitWidth + 12
                        implicitHeight: 22
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: "#" + tagButton.modelData
                        onClicked: row.tagChosen(tagButton.modelData)
                        background: Rectangle {
                            radius: 11
                            color: Theme.fill
                            border.width: tagButton.activeFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            id: tagText
                            text: "#" + tagButton.modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.accent
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }
}
