import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "/business/clients": the client cards, active or archived.
BusinessFrame {
    id: root
    title: "Clients"
    actionText: "New client"
    actionName: "newClient"
    property bool archived: false
    readonly property int archivedCount: { Business.revision; return Business.archivedClientCount() }
    readonly property bool showArchived: root.archived && root.archivedCount > 0
    readonly property var cards: { Business.revision; return Business.clientCards(root.showArchived) }
    onActionTriggered: editor.openFor("", "")
    Component.onCompleted: if (root.query.new !== undefined) editor.openFor("", root.query.new)

    SegmentedControl {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        visible: root.archivedCount > 0
        accessibleName: "Show clients"
        options: [{ "value": "active", "label": "Active" }, { "value": "archived", "label": "Archived" }]
        value: root.showArchived ? "archived" : "active"
        onPicked: value => root.archived = value === "archived"
    }

    EmptyState {
        Layout.fillWidth: true
        Layout.topMargin: 24
        visible: root.cards.length === 0
        iconName: "building-2"
        title: root.showArchived ? "No archived clients" : "No clients yet"
        message: "Add the companies you work for. Their details are copied onto invoices."
        actionText: root.showArchived ? "" : "Add a client"
        onActionTriggered: editor.openFor("", "")
    }

    Repeater {
        model: root.cards
        delegate: Card {
            id: card
            required property var modelData
            Layout.fillWidth: true
            padding: 14
            RowLayout {
                width: parent.width
                spacing: 12
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: Theme.accentSoft
                    BizText {
                        anchors.centerIn: parent
                        text: card.modelData.letter
                        color: Theme.accent
                        strong: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    BizText { Layout.fillWidth: true; text: card.modelData.name; strong: true }
                    BizText { Layout.fillWidth: true; text: card.modelData.contact; secondary: true }
                    BizText { Layout.fillWidth: true; text: card.modelData.line; secondary: true }
                }
                IconAction {
                    iconName: "pencil"
                    name: "Edit"
                    objectName: "edit " + card.modelData.name
                    onClicked: editor.openFor(card.modelData.id, "")
                }
                IconAction {
                    iconName: card.modelData.archived ? "archive-restore" : "archive"
                    name: card.modelData.archived ? "Restore" : "Archive"
                    objectName: name + " " + card.modelData.name
                    onClicked: Business.setArchived(card.modelData.id, !card.modelData.archived)
                }
                IconAction {
                    iconName: "trash-2"
                    name: "Delete"
                    objectName: "delete " + card.modelData.name
                    onClicked: {
                        const texts = Business.deleteClientConfirmation(card.modelData.id)
                        confirm.clientId = card.modelData.id
                        confirm.title = texts.title
                        confirm.description = texts.description
                        confirm.confirmText = texts.confirmText
                        confirm.destructive = !texts.archiveInstead
                        confirm.open()
                    }
                }
            }
        }
    }

    ClientEditor { id: editor }
    ConfirmDialog {
        id: confirm
        property string clientId
        onConfirmed: {
            if (Business.deleteClient(confirm.clientId))
                confirm.close()
        }
    }
}
