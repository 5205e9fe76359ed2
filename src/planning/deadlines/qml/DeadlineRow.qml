import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One deadline: the date badge (month on the category colour over the day),
// title and status pill; in the full form also the date, repeat, category
// and reminder line, and chips for the linked notes and tasks; "Done" for
// an open deadline and the options menu. `compact` leaves out category,
// reminders and links (the Today page's form).
Rectangle {
    id: root
    property var row: ({})
    property bool compact: false
    readonly property bool done: !!root.row.done
    objectName: "deadlineRow_" + (root.row.title || "")
    implicitHeight: layout.implicitHeight + 20
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.separator

    readonly property color pillColor: {
        switch (root.row.statusKind) {
        case "overdue": return Theme.danger
        case "today": return Theme.danger
        case "reminding": return "#FF9F0A"
        case "done": return Theme.success
        default: return Theme.tertiaryText
        }
    }

    RowLayout {
        id: layout
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 12

        // Date badge.
        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 48
            implicitHeight: 52
            radius: 10
            color: Theme.fill
            clip: true
            Accessible.role: Accessible.StaticText
            Accessible.name: root.row.dateText || ""
            Rectangle {
                width: parent.width
                height: 18
                color: root.row.color || Theme.accent
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: (root.row.month || "").toUpperCase()
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
            Text {
                textFormat: Text.PlainText
                y: 20
                width: parent.width
                height: parent.height - 20
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.row.day || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 19
                font.weight: Font.DemiBold
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.row.title || ""
                    elide: Text.ElideRight
                    font.strikeout: root.done
                    color: root.done ? Theme.secondaryText : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Badge {
                    objectName: "deadlineStatus"
                    text: root.row.statusLabel || ""
                    tint: root.pillColor
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: {
                    const parts = [root.row.dateText, root.row.repeatText]
                    if (!root.compact)
                        parts.push(root.row.categoryLabel)
                    if (!root.compact && !root.done)
                        parts.push(root.row.reminderText)
                    return parts.filter(p => !!p).join(" · ")
                }
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Flow {
                Layout.fillWidth: true
                visible: !root.compact && ((root.row.notes || []).length + (root.row.tasks || []).length) > 0
                spacing: 6
                Repeater {
                    model: root.row.notes || []
                    delegate: LinkChip {
                        required property var modelData
                        objectName: "linkedNote_" + modelData.title
                        iconName: "sticky-note"
                        text: modelData.title
                        onClicked: Deadlines.openNote(modelData.id)
                    }
                }
                Repeater {
                    model: root.row.tasks || []
                    delegate: LinkChip {
                        required property var modelData
                        objectName: "linkedTask_" + modelData.title
                        iconName: "square-check"
                        text: modelData.title
                        struck: modelData.completed
                        onClicked: Deadlines.openTask(modelData.id)
                    }
                }
            }
        }

        ActionButton {
            Layout.alignment: Qt.AlignTop
            visible: !root.done
            objectName: "deadlineDone"
            compact: true
            iconName: "check"
            text: "Done"
            onClicked: Deadlines.markDone(root.row.id)
        }
        IconAction {
            id: menuButton
            Layout.alignment: Qt.AlignTop
            objectName: "deadlineOptions"
            iconName: "ellipsis"
            name: "Options for “" + (root.row.title || "") + "”"
            onClicked: menu.popup(menuButton, 0, menuButton.height)
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit"
                    iconName: "pencil"
                    onTriggered: DeadlineDialogs.open("edit", { "id": root.row.id })
                }
                ActionMenuItem {
                    visible: root.done
                    height: visible ? implicitHeight : 0
                    text: "Mark as not done"
                    iconName: "rotate-ccw"
                    onTriggered: Deadlines.reopen(root.row.id)
                }
                ActionMenuItem {
                    objectName: "newLinkedNote"
                    text: "New linked note"
                    iconName: "sticky-note"
                    onTriggered: Deadlines.newLinkedNote(root.row.id)
                }
                ActionMenuItem {
                    objectName: "newLinkedTask"
                    text: "New linked task"
                    iconName: "square-check"
                    onTriggered: Deadlines.newLinkedTask(root.row.id)
                }
                ActionMenuItem {
                    text: "Delete"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: DeadlineDialogs.open("delete", { "id": root.row.id })
                }
            }
        }
    }

    component LinkChip: T.AbstractButton {
        id: chip
        property string iconName
        property bool struck: false
        implicitHeight: 24
        implicitWidth: chipRow.implicitWidth + 16
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.Link
        Accessible.name: chip.text
        background: Rectangle {
            radius: 12
            color: chip.hovered ? Theme.fillStrong : Theme.fill
            border.width: chip.activeFocus ? 2 : 0
            border.color: Theme.accent
        }
        contentItem: Item {
            RowLayout {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                Icon {
                    name: chip.iconName
                    size: 12
                    color: Theme.accent
                }
                Text {
                    textFormat: Text.PlainText
                    text: chip.text
                    font.strikeout: chip.struck
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
