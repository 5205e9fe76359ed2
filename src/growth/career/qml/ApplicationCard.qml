import QtQuick
import QtQml.Models
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One application on the board: company, role, location, the next step,
// when it was sent, its interviews and files. It is a drag source (6 px
// with a pointer, a 250 ms hold with a finger, Space with the keyboard) and
// a drop target: a card dropped on it lands before it.
DropTarget {
    id: root
    property var card: ({})
    property string stage
    property Item dragScope: null

    objectName: "cardTarget:" + root.card.company
    implicitHeight: source.implicitHeight
    scope: root.dragScope
    keys: ["application"]
    acceptFn: (payload) => payload.id !== root.card.id
    label: "before " + root.card.company
    onDropped: (payload) => Career.move(payload.id, root.stage, root.card.id)

    DragSource {
        id: source
        objectName: "card:" + root.card.company
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: content.implicitHeight + 24
        scope: root.dragScope
        pointerThreshold: 6
        holdSeconds: 0.25
        payload: ({ key: "application", id: root.card.id })
        label: root.card.company
        onActivated: CareerDialogs.open("application", { "id": root.card.id })

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.surface
            opacity: source.dragging ? 0.5 : 1
            border.width: source.activeFocus || root.hovered ? 2 : 1
            border.color: root.hovered ? Theme.accent : (source.activeFocus ? Theme.accent : Theme.separator)
        }
        // Where a dragged card would land.
        Rectangle {
            visible: root.hovered
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: -5
            height: 3
            radius: 1.5
            color: Theme.accent
        }

        ColumnLayout {
            id: content
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 3
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.card.company || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                IconAction {
                    id: menuButton
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    iconName: "ellipsis"
                    name: "Options for " + (root.card.company || "")
                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                    ActionMenu {
                        id: menu
                        Instantiator {
                            model: Career.stages.filter(s => s.value !== root.stage)
                            delegate: ActionMenuItem {
                                required property var modelData
                                text: "Move to " + modelData.label
                                iconName: "arrow-right"
                                onTriggered: Career.move(root.card.id, modelData.value, "")
                            }
                            onObjectAdded: (index, object) => menu.insertItem(index, object)
                            onObjectRemoved: (index, object) => menu.removeItem(object)
                        }
                        ActionMenuItem {
                            text: "Delete"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: CareerDialogs.open("delete", { "id": root.card.id })
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.card.role || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.card.location || ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: (root.card.nextText || "").length > 0
                spacing: 6
                Icon {
                    name: "bell"
                    size: 13
                    color: root.card.nextOverdue ? Theme.danger : Theme.accent
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.card.nextText || ""
                    color: root.card.nextOverdue ? Theme.danger : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 2
                spacing: 10
                visible: (root.card.appliedText || "").length > 0 || root.card.interviews > 0 || root.card.files > 0
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.card.appliedText || ""
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
                Row {
                    visible: root.card.interviews > 0
                    spacing: 3
                    Accessible.name: root.card.interviews + (root.card.interviews === 1 ? " interview" : " interviews")
                    Icon { name: "users"; size: 12; color: Theme.secondaryText; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        text: root.card.interviews
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                Row {
                    visible: root.card.files > 0
                    spacing: 3
                    Accessible.name: root.card.files + (root.card.files === 1 ? " file" : " files")
                    Icon { name: "paperclip"; size: 12; color: Theme.secondaryText; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        text: root.card.files
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
