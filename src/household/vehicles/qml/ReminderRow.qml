import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A vehicle reminder: its name (with the vehicle in cross-vehicle lists),
// the badge, due date, repeat and last done; "Done" and the menu.
Rectangle {
    id: root
    required property var reminder
    implicitHeight: content.implicitHeight + 20
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.separator

    function toneColour(tone) {
        return tone === "danger" ? Theme.danger : tone === "warning" ? Theme.warning
             : tone === "accent" ? Theme.accent : tone === "success" ? Theme.success : Theme.secondaryText
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 14
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.reminder.heading
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                Badge {
                    text: root.reminder.badge
                    tint: root.toneColour(root.reminder.tone)
                }
                Repeater {
                    model: [root.reminder.dueText, root.reminder.repeatText, root.reminder.lastDoneText].filter(t => t.length > 0)
                    delegate: Text {
                        required property string modelData
                        textFormat: Text.PlainText
                        text: modelData
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
        }
        ActionButton {
            visible: !root.reminder.done
            text: "Done"
            compact: true
            iconName: "check"
            Accessible.name: "Mark " + root.reminder.name + " as done"
            onClicked: Vehicles.markDone(root.reminder.id)
        }
        IconAction {
            iconName: "ellipsis"
            name: "Actions for " + root.reminder.name
            onClicked: menu.popup()
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit reminder"
                    iconName: "pencil"
                    onTriggered: VehicleDialogs.open("reminder", { id: root.reminder.id })
                }
                ActionMenuItem {
                    text: "Open again"
                    iconName: "rotate-ccw"
                    visible: root.reminder.done
                    height: visible ? implicitHeight : 0
                    onTriggered: Vehicles.reopen(root.reminder.id)
                }
                ActionMenuItem {
                    text: "Delete reminder"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: VehicleDialogs.open("deleteReminder", { id: root.reminder.id })
                }
            }
        }
    }
}
