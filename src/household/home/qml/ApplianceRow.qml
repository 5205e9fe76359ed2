import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// An appliance: name, brand and model, warranty, room, price, files and
// "In Vault"; opens its page; the menu.
T.AbstractButton {
    id: root
    required property var appliance
    implicitHeight: content.implicitHeight + 24
    Accessible.name: root.appliance.name
    onClicked: Router.navigate("/home/appliances/" + root.appliance.id)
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
                text: root.appliance.heading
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
                    text: root.appliance.warrantyText
                    color: root.appliance.tone === "danger" ? Theme.danger : root.appliance.tone === "warning" ? Theme.warning
                         : root.appliance.tone === "accent" ? Theme.accent : Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Repeater {
                    model: [root.appliance.room, root.appliance.priceText,
                            root.appliance.fileCount > 0 ? root.appliance.fileCount + (root.appliance.fileCount === 1 ? " file" : " files") : "",
                            root.appliance.inVault ? "In Vault" : ""].filter(t => t.length > 0)
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property string modelData
                        text: modelData
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
        }
        IconAction {
            iconName: "ellipsis"
            name: "Actions for " + root.appliance.name
            onClicked: menu.popup()
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit appliance"
                    iconName: "pencil"
                    onTriggered: HomeDialogs.open("appliance", { id: root.appliance.id })
                }
                ActionMenuItem {
                    text: root.appliance.inVault ? "Open warranty in Vault" : "Add warranty to Vault"
                    iconName: "shield-check"
                    onTriggered: {
                        if (root.appliance.inVault) {
                            Router.navigate("/vault")
                            VaultDialogs.open("item", { id: Home.appliance(root.appliance.id).vaultItemId })
                        } else {
                            Home.addWarrantyToVault(root.appliance.id)
                        }
                    }
                }
                ActionMenuItem {
                    text: "Add maintenance job"
                    iconName: "wrench"
                    onTriggered: HomeDialogs.open("job", { applianceId: root.appliance.id })
                }
                ActionMenuItem {
                    text: "Delete appliance"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: HomeDialogs.open("deleteAppliance", { id: root.appliance.id })
                }
            }
        }
    }
}
