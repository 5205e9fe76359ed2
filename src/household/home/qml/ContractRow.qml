import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A contract: provider and what, the monthly cost and the status; opens the
// editor; the menu.
T.AbstractButton {
    id: root
    required property var contract
    implicitHeight: content.implicitHeight + 24
    Accessible.name: root.contract.provider
    onClicked: HomeDialogs.open("contract", { id: root.contract.id })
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
                text: root.contract.heading
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    text: root.contract.costText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    textFormat: Text.PlainText
                    text: root.contract.statusText
                    color: root.contract.tone === "danger" ? Theme.danger : root.contract.tone === "warning" ? Theme.warning
                                                                                                      : Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
        IconAction {
            iconName: "ellipsis"
            name: "Actions for " + root.contract.provider
            onClicked: menu.popup()
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit contract"
                    iconName: "pencil"
                    onTriggered: HomeDialogs.open("contract", { id: root.contract.id })
                }
                ActionMenuItem {
                    text: "Delete contract"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: HomeDialogs.open("deleteContract", { id: root.contract.id })
                }
            }
        }
    }
}
