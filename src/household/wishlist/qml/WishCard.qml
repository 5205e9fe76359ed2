import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A wish: name, price, priority, category, bought line, saving progress,
// notes; cooling-off chip or "Bought it", the link, the vault, the menu.
Rectangle {
    id: root
    required property var wish
    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.separator
    opacity: root.wish.status === "dropped" ? 0.6 : 1

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.wish.name
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            IconAction {
                iconName: "ellipsis"
                name: "Actions for " + root.wish.name
                onClicked: menu.popup()
                ActionMenu {
                    id: menu
                    ActionMenuItem {
                        text: "Edit"
                        iconName: "pencil"
                        onTriggered: WishDialogs.open("wish", { id: root.wish.id })
                    }
                    ActionMenuItem {
                        text: root.wish.status === "wanted" ? "Don't want it any more" : "Put back on the wishlist"
                        iconName: root.wish.status === "wanted" ? "x" : "rotate-ccw"
                        onTriggered: root.wish.status === "wanted" ? Wishlist.drop(root.wish.id) : Wishlist.putBack(root.wish.id)
                    }
                    ActionMenuItem {
                        text: "Add warranty to Vault"
                        iconName: "shield-check"
                        visible: root.wish.status === "bought" && !root.wish.inVault
                        height: visible ? implicitHeight : 0
                        onTriggered: Wishlist.addWarrantyToVault(root.wish.id)
                    }
                    ActionMenuItem {
                        text: "Delete"
                        iconName: "trash-2"
                        destructive: true
                        onTriggered: WishDialogs.open("deleteWish", { id: root.wish.id })
                    }
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            Text {
                textFormat: Text.PlainText
                visible: text.length > 0
                text: root.wish.priceText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            Text {
                textFormat: Text.PlainText
                text: root.wish.priorityText
                color: root.wish.mustHave ? Theme.accent : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Text {
                textFormat: Text.PlainText
                visible: text.length > 0
                text: root.wish.category
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Text {
                textFormat: Text.PlainText
                visible: text.length > 0
                text: root.wish.boughtText
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.wish.saving
            spacing: 4
            Rectangle {
                Layout.fillWidth: true
                visible: root.wish.percent >= 0
                implicitHeight: 6
                radius: 3
                color: Theme.fill
                Rectangle {
                    width: parent.width * Math.max(0, root.wish.percent) / 100
                    height: parent.height
                    radius: 3
                    color: root.wish.percent >= 100 ? Theme.success : Theme.accent
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.wish.savingText
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.wish.notes
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                visible: root.wish.coolingText.length > 0
                width: chip.implicitWidth + 20
                height: chip.implicitHeight + 10
                radius: height / 2
                color: Theme.fill
                Text {
                    id: chip
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.wish.coolingText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            ActionButton {
                visible: root.wish.canBuy
                text: "Bought it"
                iconName: "check"
                compact: true
                Accessible.name: "Bought " + root.wish.name
                onClicked: WishDialogs.open("bought", { id: root.wish.id })
            }
            ActionButton {
                visible: root.wish.hasLink
                kind: "plain"
                text: "Open link"
                iconName: "external-link"
                compact: true
                onClicked: Wishlist.openLink(root.wish.id)
            }
            ActionButton {
                visible: root.wish.inVault
                kind: "plain"
                text: "Warranty in Vault"
                iconName: "shield-check"
                compact: true
                onClicked: Router.navigate("/vault")
            }
        }
    }
}
