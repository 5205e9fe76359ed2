import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A template as a card: colour square, name, item count, runs in progress
// and the schedule line; "Start" (disabled until it has items) and a menu
// with Edit, Duplicate and Delete. Clicking the name opens the editor.
Rectangle {
    id: root
    property var card: ({})
    readonly property bool hasItems: (root.card.itemCount || 0) > 0

    implicitHeight: row.implicitHeight + 28
    radius: 14
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: root.card.name || ""

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 12
        ColorSquare {
            tint: root.card.templateColor || "#34C759"
            size: 42
        }
        T.Button {
            id: nameButton
            Layout.fillWidth: true
            implicitHeight: info.implicitHeight
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Edit “" + (root.card.name || "") + "”"
            onClicked: Router.navigate("/checklists/template/" + root.card.templateId)
            background: Rectangle {
                color: "transparent"
                radius: 6
                border.width: nameButton.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
            contentItem: ColumnLayout {
                id: info
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.card.name || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    font.underline: nameButton.hovered
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: [root.card.itemsText || "", root.card.openText || ""].filter(p => p.length > 0).join(" · ")
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: root.card.scheduleLine || ""
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: !root.hasItems
            text: "Add items first"
            color: Theme.tertiaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        ActionButton {
            text: "Start"
            kind: "secondary"
            compact: true
            enabled: root.hasItems
            Accessible.description: root.hasItems ? "" : "Add items first"
            onClicked: {
                const id = Checklists.startRun(root.card.templateId)
                if (id.length > 0)
                    Router.navigate("/checklists/run/" + id)
            }
        }
        IconAction {
            id: menuButton
            iconName: "ellipsis"
            name: "Options for “" + (root.card.name || "") + "”"
            onClicked: menu.popup(menuButton, 0, menuButton.height)
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit"
                    iconName: "pencil"
                    onTriggered: Router.navigate("/checklists/template/" + root.card.templateId)
                }
                ActionMenuItem {
                    text: "Duplicate"
                    iconName: "copy"
                    onTriggered: Checklists.duplicateTemplate(root.card.templateId)
                }
                ActionMenuItem {
                    text: "Delete"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: ChecklistDialogs.open("deleteTemplate", { "id": root.card.templateId })
                }
            }
        }
    }
}
