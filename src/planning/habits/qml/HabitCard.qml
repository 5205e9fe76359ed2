import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One habit: the done-today button, name and schedule line, the menu, the
// three figures and the calendar grid. Archived habits show their history
// without the buttons that change it.
Rectangle {
    id: root
    required property int index
    required property string habitId
    required property string name
    required property string icon
    required property string habitColor
    required property bool archived
    required property bool doneToday
    required property string scheduleLine
    required property int streak
    required property int best
    required property string unit
    required property int rate
    required property int revision
    // The ReorderList this card sits in; null for archived cards.
    property var list: null
    readonly property alias reorderHandle: handle

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: root.name

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            ReorderHandle {
                id: handle
                list: root.list
                index: root.index
                itemName: root.name
            }

            T.Button {
                id: doneButton
                implicitWidth: 44
                implicitHeight: 44
                enabled: !root.archived
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.CheckBox
                Accessible.checked: root.doneToday
                Accessible.name: root.archived ? root.name
                    : (root.doneToday ? "Mark “" + root.name + "” not done today" : "Mark “" + root.name + "” done today")
                onClicked: Habits.toggleToday(root.habitId)
                contentItem: Item {
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: !root.doneToday || root.archived
                        text: root.icon
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 20
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: root.doneToday && !root.archived
                        name: "check"
                        size: 22
                        color: "#FFFFFF"
                    }
                }
                background: Rectangle {
                    radius: 22
                    color: root.doneToday && !root.archived ? root.habitColor
                         : (doneButton.hovered ? Theme.fill : Theme.field)
                    border.width: doneButton.visualFocus ? 2 : (root.doneToday ? 0 : 1)
                    border.color: doneButton.visualFocus ? Theme.accent : Theme.separator
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.name
                    color: root.archived ? Theme.secondaryText : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.scheduleLine
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }

            IconAction {
                id: menuButton
                iconName: "ellipsis"
                name: "Options for “" + root.name + "”"
                onClicked: menu.popup(menuButton, 0, menuButton.height)
                ActionMenu {
                    id: menu
                    ActionMenuItem {
                        text: "Edit"
                        iconName: "pencil"
                        onTriggered: HabitDialogs.open("habit", { "id": root.habitId })
                    }
                    ActionMenuItem {
                        visible: !root.archived
                        height: visible ? implicitHeight : 0
                        text: root.doneToday ? "Mark not done today" : "Mark done today"
                        iconName: root.doneToday ? "circle" : "circle-check"
                        onTriggered: Habits.toggleToday(root.habitId)
                    }
                    ActionMenuItem {
                        text: root.archived ? "Restore" : "Archive"
                        iconName: root.archived ? "archive-restore" : "archive"
                        onTriggered: Habits.setArchived(root.habitId, !root.archived)
                    }
                    ActionMenuItem {
                        text: "Delete"
                        iconName: "trash-2"
                        destructive: true
                        onTriggered: HabitDialogs.open("deleteHabit", { "id": root.habitId })
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: [
                    { "label": "Streak", "value": root.streak + " " + root.unit },
                    { "label": "Best", "value": root.best + " " + root.unit },
                    { "label": "Last 30 days", "value": root.rate + "%" }
                ]
                delegate: Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: figure.implicitHeight + 16
                    radius: 10
                    color: Theme.fill
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.label + ": " + modelData.value
                    ColumnLayout {
                        id: figure
                        anchors.centerIn: parent
                        spacing: 0
                        Text {
                            textFormat: Text.PlainText
                            Layout.alignment: Qt.AlignHCenter
                            text: modelData.value
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.weight: Font.Bold
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.alignment: Qt.AlignHCenter
                            text: modelData.label
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }

        HabitGrid {
            Layout.fillWidth: true
            habitId: root.habitId
            habitColor: root.habitColor
            revision: root.revision
            archived: root.archived
        }
    }
}
