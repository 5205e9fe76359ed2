import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One vault item: title and holder, the expiry wording (coloured when it
// needs attention), the number, the number of files; pressing opens the
// editor, the menu offers "Edit and files" and "Delete".
T.AbstractButton {
    id: root
    required property var modelData
    implicitHeight: content.implicitHeight + 24
    Accessible.name: root.modelData.title
    onClicked: VaultDialogs.open("item", { id: root.modelData.id })

    background: Rectangle {
        radius: 12
        color: root.hovered ? Theme.fill : Theme.surface
        border.width: 1
        border.color: root.visualFocus ? Theme.accent : Theme.separator
    }

    contentItem: Item {}

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.modelData.title + (root.modelData.holder.length > 0 ? " · " + root.modelData.holder : "")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    text: root.modelData.statusText
                    color: root.modelData.status === "overdue" || root.modelData.status === "today" ? Theme.danger
                         : root.modelData.status === "soon" ? Theme.warning : Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    textFormat: Text.PlainText
                    visible: root.modelData.numberText.length > 0
                    text: root.modelData.numberText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Item { Layout.fillWidth: root.modelData.numberText.length === 0 }
                RowLayout {
                    visible: root.modelData.fileCount > 0
                    spacing: 3
                    Icon { name: "paperclip"; size: 13; color: Theme.secondaryText }
                    Text {
                        textFormat: Text.PlainText
                        text: root.modelData.fileCount
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        Accessible.name: root.modelData.fileCount + (root.modelData.fileCount === 1 ? " file" : " files")
                    }
                }
            }
        }
        IconAction {
            iconName: "ellipsis"
            name: "Actions for " + root.modelData.title
            onClicked: menu.popup()
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit and files"
                    iconName: "pencil"
                    onTriggered: VaultDialogs.open("item", { id: root.modelData.id })
                }
                ActionMenuItem {
                    text: "Delete"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: VaultDialogs.open("deleteItem", { id: root.modelData.id })
                }
            }
        }
    }
}
